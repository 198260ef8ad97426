import { describe, expect, it } from "vitest";
import { newId, UniqueIdList } from "./ids";

const messages = (result: { success: boolean; error?: { issues: { message: string }[] } }) =>
  result.error?.issues.map((issue) => issue.message) ?? [];

describe("UniqueIdList", () => {
  it.each<[unknown, boolean]>([
    [[], true],
    [["a", "b"], true],
    [["a", "a"], false],
    [[""], false],
  ])("%j passes: %s", (value, passes) => {
    expect(UniqueIdList.safeParse(value).success).toBe(passes);
  });

  it("refuses a repeat with Duplicate IDs", () => {
    expect(messages(UniqueIdList.safeParse(["a", "b", "a"]))).toEqual(["Duplicate IDs"]);
  });
});

describe("newId", () => {
  it("is the prefix, an underscore and a hyphenated lower-case UUID", () => {
    expect(newId("sc", ["sc_1"])).toMatch(/^sc_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(newId("sc")).not.toBe(newId("sc"));
  });
});
