// The media folders compared with the index whenever the open project, the number of
// listed images or the ignored paths change.
import { useEffect } from "react";
import { inspectProjectMedia } from "../../media";
import { useProjectStore } from "../../project";
import { useImagesStore } from "./imagesStore";

const kNothingIgnored: readonly string[] = [];

export function useMediaInspection(): void {
  const root = useProjectStore((state) => state.graph?.root);
  const listed = useProjectStore((state) => state.graph?.media.mediaOrder.length ?? 0);
  const ignored = useProjectStore((state) => state.graph?.session.ignoredUnindexedMediaPaths ?? kNothingIgnored);

  useEffect(() => {
    const { setInspection } = useImagesStore.getState();
    const graph = useProjectStore.getState().graph;
    if (root === undefined || graph === null || graph.root !== root) {
      setInspection([], []);
      return;
    }
    // An answer for a project or a count that has moved on is not shown.
    let current = true;
    inspectProjectMedia(root, graph.media).then(
      (found) => {
        if (!current) return;
        const skipped = new Set(ignored);
        setInspection(found.missingOriginals, found.unindexedFiles.filter((path) => !skipped.has(path)));
      },
      () => {
        if (current) setInspection([], []);
      },
    );
    return () => {
      current = false;
    };
  }, [root, listed, ignored]);
}
