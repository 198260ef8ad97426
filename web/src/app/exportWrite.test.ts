import { afterEach, describe, expect, it } from "vitest";
import { joinExportPath, writeExportBinary } from "./index";
import { installFakeBridge, type FakeBridge } from "./testing";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

function bytesOf(length: number): Uint8Array {
  return Uint8Array.from({ length }, (_, i) => (i * 7919 + (i >> 8)) & 0xff);
}

describe("writeExportBinary", () => {
  // Around the slice size, where one slice ends and the next begins.
  it.each([1, 2, 3, 255, 32_767, 32_768, 32_769, 100_003])(
    "sends %i bytes as the base64 of exactly those bytes and resolves to the count",
    async (length) => {
      fake = installFakeBridge(() => length);
      const bytes = bytesOf(length);
      await expect(writeExportBinary("/home/a/Book.md", bytes)).resolves.toBe(length);
      expect(fake.calls).toEqual([
        {
          name: "write_export_binary",
          args: { destination: "/home/a/Book.md", contentsBase64: Buffer.from(bytes).toString("base64") },
        },
      ]);
    },
  );

  it("rejects with the command's text unchanged", async () => {
    fake = installFakeBridge(() => Promise.reject("Export output is empty"));
    await expect(writeExportBinary("/home/a/Book.md", new Uint8Array())).rejects.toBe("Export output is empty");
  });
});

describe("joinExportPath", () => {
  it.each([
    ["/home/a", "Book.md", "/home/a/Book.md"],
    ["/home/a/", "Book.md", "/home/a/Book.md"],
    ["/home/a//", "Book.md", "/home/a//Book.md"],
    ["/", "Book.md", "/Book.md"],
    ["/home/odd\\", "Book.md", "/home/odd\\/Book.md"],
  ])("joins %j and %j as %j", (folder, name, joined) => {
    expect(joinExportPath(folder, name)).toBe(joined);
  });
});
