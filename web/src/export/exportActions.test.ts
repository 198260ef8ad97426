import { beforeEach, describe, expect, it } from "vitest";
import { kChooseFolderFirst, startExport } from "./exportActions";
import { useExportStore } from "./exportStore";
import type { ExportIo } from "./runExport";
import { bookGraph } from "./testing";

const failingWrite = (text: string): ExportIo => ({
  writeExportBinary: () => Promise.reject(text),
  joinExportPath: (folder, name) => `${folder}/${name}`,
  readProjectBinary: () => Promise.reject("unused"),
});

const graph = bookGraph({ chapters: [{ id: "ch_1", title: "One", scenes: [{ id: "sc_1" }] }] });

describe("starting an export from the screen", () => {
  beforeEach(() => {
    useExportStore.getState().setFormat("markdown");
    useExportStore.getState().reset();
  });

  it("fails at once without a folder, writing nothing", async () => {
    const io = failingWrite("must not be called");
    await startExport(graph, [], [], "", "Book.md", io);
    expect(useExportStore.getState()).toMatchObject({ status: "failed", error: kChooseFolderFirst });
  });

  it("shows the guarded write's own text when it refuses", async () => {
    const refusal = "Choose an export folder outside project data, without links or path aliases";
    await startExport(graph, [], [], "/projects/book/out", "Book.md", failingWrite(refusal));
    expect(useExportStore.getState()).toMatchObject({ status: "failed", error: refusal, progress: undefined });
  });
});
