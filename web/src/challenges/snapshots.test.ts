import { afterEach, describe, expect, it } from "vitest";
import { installFakeBridge, type FakeBridge } from "../app/testing";
import { restoreProjectSnapshot, snapshotForChallenge, verifyProjectSnapshot } from "./index";

let fake: FakeBridge | undefined;
afterEach(() => fake?.remove());

const id = "0f8fad5b-d9cb-469f-a165-70867728950e";

describe("snapshot commands", () => {
  it.each([
    ["activation", "create_project_snapshot", () => snapshotForChallenge("/p", "activation", id), { root: "/p", label: `challenge-activation-${id}` }],
    ["completion", "create_project_snapshot", () => snapshotForChallenge("/p", "completion", id), { root: "/p", label: `challenge-completion-${id}` }],
    ["verify", "verify_project_snapshot", () => verifyProjectSnapshot("/p", "snapshots/a-20261130T214505Z"), { root: "/p", snapshotPath: "snapshots/a-20261130T214505Z" }],
    ["restore", "restore_project_snapshot", () => restoreProjectSnapshot("/p", "snapshots/a-20261130T214505Z"), { root: "/p", snapshotPath: "snapshots/a-20261130T214505Z" }],
  ])("%s sends %s with its camelCase keys", async (_label, name, call, args) => {
    fake = installFakeBridge(() => null);
    await call();
    expect(fake.calls).toEqual([{ name, args }]);
  });

  it("resolves with the answers", async () => {
    fake = installFakeBridge((name) => (name === "create_project_snapshot" ? "snapshots/x" : name === "verify_project_snapshot" ? false : null));
    await expect(snapshotForChallenge("/p", "activation", id)).resolves.toBe("snapshots/x");
    await expect(verifyProjectSnapshot("/p", "snapshots/x")).resolves.toBe(false);
    await expect(restoreProjectSnapshot("/p", "snapshots/x")).resolves.toBeUndefined();
  });

  it.each([
    () => snapshotForChallenge("/p", "completion", "a b"),
    () => verifyProjectSnapshot("/p", "media"),
    () => restoreProjectSnapshot("/p", "snapshots/x"),
  ])("rejects with the command's text unchanged", async (call) => {
    fake = installFakeBridge(() => {
      throw "Snapshot verification failed";
    });
    await expect(call()).rejects.toBe("Snapshot verification failed");
  });
});
