// The media library's layers over the workspace: the import's status line, the
// maintenance notice, the library dialog for the active scene and the preview.
import { ImagePreview, ImportStatusLine, MediaMaintenanceNotice } from "../../media";
import { useProjectStore } from "../../project";
import { ignoreUnindexedFiles } from "./imageActions";
import { useImagesStore } from "./imagesStore";
import { SceneMediaLibrary } from "./SceneMediaLibrary";

export function MediaOverlays() {
  const root = useProjectStore((state) => state.graph?.root);
  const unindexedFiles = useImagesStore((state) => state.unindexedFiles);
  const library = useImagesStore((state) => state.library);
  const preview = useImagesStore((state) => state.preview);
  const closePreview = useImagesStore((state) => state.closePreview);
  return (
    <>
      {library === "scene" && <SceneMediaLibrary />}
      {preview !== null && root !== undefined && (
        <ImagePreview root={root} assets={preview.assets} startIndex={preview.index} onClose={closePreview} />
      )}
      <MediaMaintenanceNotice files={unindexedFiles} onIgnore={ignoreUnindexedFiles} />
      <ImportStatusLine />
    </>
  );
}
