// The import's status box at the window's lower right, while an import runs or after one failed.
import { useMediaImportStore } from "./importStore";
import "./media.css";

export function ImportStatusLine() {
  const status = useMediaImportStore((state) => state.importStatus);
  const error = useMediaImportStore((state) => state.importError);
  if (status === "idle") return null;
  return (
    <div className="import-progress" role="status">
      {status === "failed" ? `Import failed: ${error ?? ""}` : `Image import: ${status}…`}
    </div>
  );
}
