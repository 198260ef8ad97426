import { describe, expect, it } from "vitest";
import { createWorldHistory } from "./worldHistory";

type Step = ["visit", string] | ["back" | "forward", string | undefined];

describe("the world history", () => {
  it.each<[string, Step[], string[], number]>([
    ["empty, Back and Forward give nothing", [["back", undefined], ["forward", undefined]], [], -1],
    ["one entry, Back stays on it", [["visit", "a"], ["back", "a"], ["back", "a"]], ["a"], 0],
    ["at the end, Forward stays", [["visit", "a"], ["visit", "b"], ["forward", "b"]], ["a", "b"], 1],
    ["the same record twice, two entries", [["visit", "a"], ["visit", "a"]], ["a", "a"], 1],
    ["after Back, a visit drops the entries ahead", [["visit", "a"], ["visit", "b"], ["visit", "c"], ["back", "b"], ["back", "a"], ["visit", "d"], ["forward", "d"]], ["a", "d"], 1],
  ])("%s", (_name, steps, history, index) => {
    const store = createWorldHistory();
    for (const [action, value] of steps) {
      if (action === "visit") store.getState().visit(value);
      else expect(store.getState()[action]()).toBe(value);
    }
    expect(store.getState()).toMatchObject({ history, index });
    store.getState().reset();
    expect(store.getState()).toMatchObject({ history: [], index: -1 });
  });
});
