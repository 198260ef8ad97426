// What the identity dialog's emblem button does to the open project's manifest.
import { alert, errorText } from "../app";
import { importEmblem } from "../media";
import { useProjectStore } from "../project";

/**
 * Asks for an emblem, copies it into the open project and makes it the identity's
 * `emblemPath`. Resolves once done or cancelled; a failure shows the notice "Emblem
 * import failed: {}" and leaves the identity as it was. Never rejects.
 */
export async function importProjectEmblem(): Promise<void> {
  const root = useProjectStore.getState().graph?.root;
  if (root === undefined) return;
  try {
    const imported = await importEmblem(root);
    if (imported === null) return;
    // Read afresh: the identity may have changed while the dialog was open, and the
    // project may have been closed.
    const { graph, updateManifest } = useProjectStore.getState();
    if (graph === null || graph.root !== root) return;
    updateManifest({ identity: { ...graph.manifest.identity, emblemPath: imported.relativePath } });
  } catch (failure) {
    void alert(`Emblem import failed: ${errorText(failure)}`);
  }
}
