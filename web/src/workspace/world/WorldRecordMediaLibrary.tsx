// The media library opened for the selected world record: attaching adds to the
// record, removing takes an image off it, and its usages include the world records'.
import { useEffect } from "react";
import { useProjectStore } from "../../project";
import { useWorldRecordStore } from "../../world";
import { ProjectMediaLibrary, worldRecordLibraryUsages } from "../images";
import {
  attachImagesToWorldRecord,
  detachImageFromWorldRecord,
  endMakePrimaryMode,
  importImageForWorldRecord,
} from "./worldImageActions";

const kNone: readonly string[] = [];
const onImport = () => void importImageForWorldRecord();

export function WorldRecordMediaLibrary() {
  const graph = useProjectStore((state) => state.graph);
  const attachedIds = useWorldRecordStore((state) => {
    const id = state.selectedEntityId;
    return (id === null ? undefined : state.entities.get(id)?.media.mediaIds) ?? kNone;
  });
  // The make-primary mode lasts until the library closes.
  useEffect(() => endMakePrimaryMode, []);
  if (graph === null) return null;
  return (
    <ProjectMediaLibrary
      attachedIds={attachedIds}
      onImport={onImport}
      onAttach={attachImagesToWorldRecord}
      onDetach={detachImageFromWorldRecord}
      usagesOf={(id) => worldRecordLibraryUsages(graph, id)}
    />
  );
}
