// The room the Study shows and its room list, for the life of one visit.
import { useEffect, useState } from "react";
import { builtInRoomTemplates, kDefaultRoomTemplate } from "./builtInRoomTemplates";
import type { RoomTemplate } from "./roomTemplate";
import { loadRoomTemplateRegistry, resolveRoomTemplate } from "./roomTemplateRegistry";

const builtInRoom = (id: string) => builtInRoomTemplates.find((template) => template.id === id);

export interface StudyTemplateChoice {
  readonly template: RoomTemplate;
  readonly fallback: boolean;
  readonly rooms: readonly RoomTemplate[];
}

/**
 * A built-in id shows its room at once; any other id is resolved, and the answer is
 * taken only while the Study is still shown with that id. The room list starts as the
 * built-in rooms and is loaded once per visit.
 */
export function useStudyTemplate(activeId: string): StudyTemplateChoice {
  const [shown, setShown] = useState(() => ({ template: builtInRoom(activeId) ?? kDefaultRoomTemplate, fallback: false }));
  const [rooms, setRooms] = useState<readonly RoomTemplate[]>(builtInRoomTemplates);

  useEffect(() => {
    const builtIn = builtInRoom(activeId);
    if (builtIn) {
      // The room shown already is kept as it is, which spares the Study a second render as it opens.
      setShown((current) => (current.template === builtIn && !current.fallback ? current : { template: builtIn, fallback: false }));
      return;
    }
    let current = true;
    void resolveRoomTemplate(activeId).then((resolved) => {
      if (current) setShown({ template: resolved.template, fallback: resolved.fallback });
    });
    return () => {
      current = false;
    };
  }, [activeId]);

  useEffect(() => {
    let current = true;
    void loadRoomTemplateRegistry().then((list) => {
      if (current) setRooms(list);
    });
    return () => {
      current = false;
    };
  }, []);

  return { ...shown, rooms };
}
