// Builders and a recording command layer for tests of the world records.
import {
  createWorldEntity,
  defaultWorldIndex,
  upsertWorldSummary,
  type WorldEntity,
  type WorldFileCommands,
  type WorldIndex,
  type WorldType,
} from "..";
import { missingFileText } from "../../records";

/** A record with a fixed id and time, `overrides` merged at the top level. */
export function testEntity(type: WorldType, id: string, overrides: Partial<WorldEntity> = {}): WorldEntity {
  return {
    ...createWorldEntity(type, overrides.name ?? id),
    id,
    createdAt: "2025-03-01T09:30:00.000Z",
    updatedAt: "2025-03-01T09:30:00.000Z",
    ...overrides,
  };
}

/** An index listing `entities` in the given order. */
export function testIndex(...entities: WorldEntity[]): WorldIndex {
  return entities.reduce(upsertWorldSummary, defaultWorldIndex());
}

export type RecordedWorldCall = { command: "read" | "write" | "delete"; path: string; contents?: string };

/** A call held open until the test lets it end. */
type Held = { release(): void };

export type RecordingWorldCommands = WorldFileCommands & {
  files: Map<string, string>;
  calls: RecordedWorldCall[];
  /** Calls of a command fail with this text (kept until removed). */
  failures: Map<RecordedWorldCall["command"], string>;
  /** While set, each write waits until its `release` is called; the held writes in order. */
  holdWrites: boolean;
  held: Held[];
};

/** Files in a map, every call recorded; writes can be held open to test what happens meanwhile. */
export function recordingWorldCommands(initial: Record<string, string> = {}): RecordingWorldCommands {
  const files = new Map(Object.entries(initial));
  const fake: RecordingWorldCommands = {
    files,
    calls: [],
    failures: new Map(),
    holdWrites: false,
    held: [],
    async readProjectFile(_root, path) {
      fake.calls.push({ command: "read", path });
      await Promise.resolve();
      const failure = fake.failures.get("read");
      if (failure !== undefined) throw failure;
      const text = files.get(path);
      if (text === undefined) throw missingFileText(path);
      return text;
    },
    async writeProjectFile(_root, path, contents) {
      fake.calls.push({ command: "write", path, contents });
      if (fake.holdWrites) await new Promise<void>((release) => fake.held.push({ release }));
      else await Promise.resolve();
      const failure = fake.failures.get("write");
      if (failure !== undefined) throw failure;
      files.set(path, contents);
      return null;
    },
    async deleteProjectFile(_root, path) {
      fake.calls.push({ command: "delete", path });
      await Promise.resolve();
      const failure = fake.failures.get("delete");
      if (failure !== undefined) throw failure;
      files.delete(path);
      return null;
    },
  };
  return fake;
}
