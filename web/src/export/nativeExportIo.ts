// The pipeline's outside world in the application: the guarded export write and the
// project's own reads.
import { joinExportPath, writeExportBinary } from "../app";
import { readProjectBinary } from "./projectBinary";
import type { ExportIo } from "./runExport";

export const nativeExportIo: ExportIo = { writeExportBinary, joinExportPath, readProjectBinary };
