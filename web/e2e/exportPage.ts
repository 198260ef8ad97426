// Put into the test host's page by the export write's browser test: the page's own
// wrappers of the guarded export write, over bytes made in the page.
import { joinExportPath, writeExportBinary } from "../src/app";

/** `length` bytes that differ from slice to slice: byte i is (i * 31 + (i >> 15)) mod 256. */
function patternBytes(length: number): Uint8Array {
  return Uint8Array.from({ length }, (_, i) => (i * 31 + (i >> 15)) & 0xff);
}

const page = {
  /** Writes `length` pattern bytes as `name` in `folder`: the count, or the failure's text. */
  write: async (folder: string, name: string, length: number) => {
    try {
      return { ok: true, value: await writeExportBinary(joinExportPath(folder, name), patternBytes(length)) };
    } catch (failure) {
      return { ok: false, value: String(failure) };
    }
  },
};

(window as unknown as { __vwExport: typeof page }).__vwExport = page;
