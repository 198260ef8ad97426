// The notice of files in the media folder that no image record names.
import "./media.css";

type Props = { files: readonly string[]; onIgnore(): void };

/** "1 unindexed project file found.", "3 unindexed project files found." */
export function unindexedCountLine(count: number): string {
  return `${count} unindexed project file${count === 1 ? "" : "s"} found.`;
}

export function MediaMaintenanceNotice({ files, onIgnore }: Props) {
  if (files.length === 0) return null;
  return (
    <div className="media-maintenance" role="status">
      <strong>Media maintenance</strong>
      <span>{unindexedCountLine(files.length)}</span>
      <span className="media-maintenance-path" title={files.join("\n")}>
        {files[0]}
      </span>
      <button type="button" onClick={onIgnore}>
        Ignore these files
      </button>
    </div>
  );
}
