import { describe, expect, it } from "vitest";
import { deletionQuestion } from "./deletionQuestion";

describe("the deletion question", () => {
  it.each([
    ["no layout usage", [], "Mara is referenced by 2 scene(s), 1 record(s), and 0 book layout(s).\n\nDelete and remove all links?"],
    [
      "two layout usages",
      [
        { role: "lore-spread", displayName: "The Drowning" },
        { role: "magic-spread", displayName: "Missing entity" },
      ],
      "Mara is referenced by 2 scene(s), 1 record(s), and 2 book layout(s).\n\n• lore-spread: The Drowning\n• magic-spread: Missing entity\n\nDelete and remove all links?",
    ],
  ])("with %s", (_name, usages, text) => {
    expect(deletionQuestion("Mara", 2, 1, usages)).toBe(text);
  });
});
