// The rituals as the workspace shell shows them, over the writing-session store.
import { useProjectStore } from "../../project";
import { useFocusStore } from "../focus";
import { ClosingRitual } from "./ClosingRitual";
import { OpeningRitual } from "./OpeningRitual";
import { closeProject } from "./sessionActions";
import { useWritingSessionStore } from "./sessionStore";

/** `onOpenManuscript` is the Study's: given, the greeting offers "Open manuscript" and closes by itself. */
export function WritingSessionRituals({ onOpenManuscript }: { onOpenManuscript?: () => void } = {}) {
  const openingShown = useWritingSessionStore((state) => state.openingShown);
  const summary = useWritingSessionStore((state) => state.heldSummary);
  // The graph only while a ritual shows: the rest of the time a key press passes this by.
  const graph = useProjectStore((state) => (openingShown || summary !== null ? state.graph : null));
  const reduceMotion = useFocusStore((state) => state.preferences.reduceMotion);
  const showOnOpening = useFocusStore((state) => state.preferences.openingRitual);
  if (graph === null) return null;
  const sessions = useWritingSessionStore.getState();
  return (
    <>
      {openingShown && (
        <OpeningRitual
          graph={graph}
          reduceMotion={reduceMotion}
          showOnOpening={showOnOpening}
          onShowOnOpening={(show) => useFocusStore.getState().updatePreferences({ openingRitual: show })}
          onDismiss={() => sessions.setOpeningShown(false)}
          onOpenManuscript={
            onOpenManuscript &&
            (() => {
              sessions.setOpeningShown(false);
              onOpenManuscript();
            })
          }
        />
      )}
      {summary !== null && (
        <ClosingRitual summary={summary} scenes={graph.scenes} onKeepWriting={() => sessions.hold(null)} onEnd={closeProject} />
      )}
    </>
  );
}
