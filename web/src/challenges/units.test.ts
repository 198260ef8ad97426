import { describe, expect, it } from "vitest";
import type { RichTextNode } from "../document";
import type { ChallengeStatus } from "./records";
import { kTestTime, testChallenge, testCollection } from "./testing";
import { recountSceneUnits, registerNewSceneUnit } from "./units";

const doc = (text: string): RichTextNode => ({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text }] }] });

describe("recountSceneUnits", () => {
  it.each<[ChallengeStatus, boolean]>([
    ["draft", true], ["scheduled", true], ["active", true], ["paused", true], ["archived", true],
    ["completed", false], ["abandoned", false],
  ])("recounts a %s challenge: %s", (status, recounted) => {
    const collection = testCollection(testChallenge("c1", { s: 9 }, { status }));
    const result = recountSceneUnits(collection, "s", doc("two words"), kTestTime);
    if (!recounted) return expect(result).toBe(collection);
    expect(result.challenges.c1!.units.s).toMatchObject({ currentWords: 2, deleted: false });
    expect(result.challenges.c1!.ledger).toEqual([]);
  });

  it("returns the same collection when no challenge holds the scene", () => {
    const collection = testCollection(testChallenge("c1", { other: 1 }));
    expect(recountSceneUnits(collection, "s", doc("x"), kTestTime)).toBe(collection);
  });

  it("leaves a frozen challenge's counts as they were", () => {
    const collection = testCollection(testChallenge("c1", { s: 9 }, { tokenizerVersion: 3, tokenizerStatus: "migration-required" }));
    expect(recountSceneUnits(collection, "s", doc("x"), kTestTime)).toBe(collection);
  });
});

describe("registerNewSceneUnit", () => {
  it("joins the scene to active and paused challenges only, counted in full, under one registration id", () => {
    const collection = testCollection(
      testChallenge("a", {}, { status: "active" }),
      testChallenge("p", {}, { status: "paused" }),
      testChallenge("d", {}, { status: "draft" }),
    );
    const result = registerNewSceneUnit(collection, "sc_new", 12, kTestTime, "reg-1")!;
    for (const id of ["a", "p"]) {
      expect(result.challenges[id]!.units.sc_new).toEqual({
        unitId: "sc_new", baselineWords: 0, currentWords: 12, baselineSource: "created-during-challenge", registeredAt: kTestTime, registrationId: "reg-1",
      });
      expect(result.challenges[id]!.ledger).toEqual([
        { id: "reg-1", key: `${id}:sc_new:created`, type: "UNIT_CREATED", timestamp: kTestTime, unitId: "sc_new", currentWords: 12, delta: 12 },
      ]);
    }
    expect(result.challenges.d).toBe(collection.challenges.d);
  });

  it.each([
    ["no collection", undefined],
    ["no challenge that takes it", testCollection(testChallenge("a", { sc_new: 3 }))],
  ])("returns what it was given with %s", (_name, collection) => {
    expect(registerNewSceneUnit(collection, "sc_new", 0, kTestTime)).toBe(collection);
  });
});
