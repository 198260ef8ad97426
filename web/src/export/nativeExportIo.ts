// The pipeline's outside world in the application: the guarded export write and the
// project's own reads.
import { readProjectBinary } from "./projectBinary";
import type { ExportIo } from "./runExport";

export const nativeExportIo: ExportIo = {
  writeExportBinary: () => Promise.reject("The guarded export write is not available yet in this build"),
  joinExportPath: (folder, name) => `${folder.replace(/[/\\]$/, "")}/${name}`,
  readProjectBinary,
};
