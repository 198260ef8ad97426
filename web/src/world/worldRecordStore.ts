// The loaded world records: read from their files on first opening, changed in
// memory, and written by `save` (the selected record) or `saveAll` (every record
// changed since its last write). The index is not held here: a save reports the
// record's refreshed summary through `onIndex`, upserted into the index as it is
// when the write ends.
import { create } from "zustand";
import { errorText } from "../app";
import { takePendingEdits } from "../document";
import { nowTimestamp } from "../records";
import { deleteWorldEntityFile, loadWorldEntity, nativeWorldFileCommands, saveWorldEntityFile, type WorldFileCommands } from "./worldFiles";
import { upsertWorldSummary } from "./worldOperations";
import type { WorldEntity, WorldIndex } from "./worldRecords";

export type WorldSaveStatus = "unsaved" | "saving" | "saved" | "failed";

/** The prefix of `error` after a failed write. */
export const kWorldSaveFailedPrefix = "World save failed: ";

/** The current world index, read when a write ends. */
export type WorldIndexReader = () => WorldIndex;
/** Takes the index with a written record's summary upserted. */
export type WorldIndexSink = (index: WorldIndex) => void;

export type WorldRecordStoreState = {
  /** The loaded records under their ids. */
  entities: ReadonlyMap<string, WorldEntity>;
  /** The record the editor shows. */
  selectedEntityId: string | null;
  /** The selected record's save status. */
  saveStatus: WorldSaveStatus;
  /** The last failure: "Missing record: …", "Could not load …: …" or "World save failed: …". */
  error: string | null;
  /** Ids of loaded records changed since their file was last written. */
  changedIds: ReadonlySet<string>;

  /**
   * Selects a loaded record at once; otherwise reads the record that `index` lists
   * under `id` and selects it. Resolves false, with `error` set and the selection
   * as it was, for an id without a summary ("Missing record: {id}") or a file that
   * cannot be read or does not validate ("Could not load {id}: {reason}").
   */
  select(root: string, index: WorldIndex, id: string): Promise<boolean>;
  /** Adds or replaces the record, selects it; "unsaved". */
  put(entity: WorldEntity): void;
  /** Merges `partial` into the loaded record at its top level and stamps `updatedAt`; "unsaved". Nothing for a record not loaded. */
  patch(id: string, partial: Partial<WorldEntity>): void;
  /**
   * Writes the selected record unless nothing is selected or it is "saved". After a
   * successful write its summary goes to `onIndex`, and the status becomes "saved"
   * unless a change came in during the write. Resolves true, or false after a failed
   * write ("failed", "World save failed: {reason}"). Never rejects.
   */
  save(root: string, readIndex: WorldIndexReader, onIndex: WorldIndexSink): Promise<boolean>;
  /**
   * `save`, then writes every other loaded record changed since its last write, in
   * the same way, until none is left. Resolves false at the first failed write.
   */
  saveAll(root: string, readIndex: WorldIndexReader, onIndex: WorldIndexSink): Promise<boolean>;
  /**
   * Writes one loaded record as `save` writes the selected one, its summary to
   * `onIndex`, leaving the status and `error` alone. Resolves null once written, else
   * the failure's text (nothing is written for a record that is not loaded).
   */
  saveRecord(root: string, id: string, readIndex: WorldIndexReader, onIndex: WorldIndexSink): Promise<string | null>;
  /**
   * Deletes the record's file, then forgets the record and clears the selection
   * ("saved"). A failed delete rejects with its text and changes nothing.
   */
  remove(root: string, entity: Pick<WorldEntity, "id" | "type">): Promise<void>;
  /** Nothing loaded, nothing selected, no error, "saved". */
  reset(): void;
};

function withEntry<V>(map: ReadonlyMap<string, V>, key: string, value: V): Map<string, V> {
  return new Map(map).set(key, value);
}

function withoutEntry<V>(map: ReadonlyMap<string, V>, key: string): Map<string, V> {
  const next = new Map(map);
  next.delete(key);
  return next;
}

function withoutId(ids: ReadonlySet<string>, id: string): ReadonlySet<string> {
  if (!ids.has(id)) return ids;
  const next = new Set(ids);
  next.delete(id);
  return next;
}

const withId = (ids: ReadonlySet<string>, id: string): ReadonlySet<string> => (ids.has(id) ? ids : new Set(ids).add(id));

/** A record store over `commands`; the page uses the one `useWorldRecordStore`. */
export function createWorldRecordStore(commands: WorldFileCommands = nativeWorldFileCommands) {
  return create<WorldRecordStoreState>()((set, get) => {
    // Counts resets, so that a read or write that ends after its project was closed
    // touches nothing of the project shown now.
    let generation = 0;

    /** Writes one loaded record; null on success, else the failure's text. */
    async function write(
      root: string,
      entity: WorldEntity,
      readIndex: WorldIndexReader,
      onIndex: WorldIndexSink,
    ): Promise<string | null | "reset"> {
      const started = generation;
      try {
        await saveWorldEntityFile(root, entity, commands);
      } catch (cause) {
        return generation === started ? errorText(cause) : "reset";
      }
      if (generation !== started) return "reset";
      onIndex(upsertWorldSummary(readIndex(), entity));
      // A record changed during the write stays changed: its newer state is not on disk.
      set((state) => ({ changedIds: state.entities.get(entity.id) === entity ? withoutId(state.changedIds, entity.id) : state.changedIds }));
      return null;
    }

    const fail = (text: string) => set({ saveStatus: "failed", error: kWorldSaveFailedPrefix + text });

    async function save(root: string, readIndex: WorldIndexReader, onIndex: WorldIndexSink): Promise<boolean> {
      takePendingEdits();
      const state = get();
      const id = state.selectedEntityId;
      const entity = id === null ? undefined : state.entities.get(id);
      if (entity === undefined || state.saveStatus === "saved") return true;
      set({ saveStatus: "saving" });
      const outcome = await write(root, entity, readIndex, onIndex);
      if (outcome === "reset") return true;
      if (outcome !== null) {
        fail(outcome);
        return false;
      }
      // Any change during the write set "unsaved", which stays so that the next save writes it.
      if (get().saveStatus === "saving") set({ saveStatus: "saved", error: null });
      return true;
    }

    return {
      entities: new Map(),
      selectedEntityId: null,
      saveStatus: "saved",
      error: null,
      changedIds: new Set(),

      async select(root, index, id) {
        if (get().entities.has(id)) {
          set((state) => ({ selectedEntityId: id, saveStatus: state.changedIds.has(id) ? "unsaved" : "saved" }));
          return true;
        }
        const summary = Object.hasOwn(index.summaries, id) ? index.summaries[id] : undefined;
        if (summary === undefined) {
          set({ error: `Missing record: ${id}` });
          return false;
        }
        const started = generation;
        let entity: WorldEntity;
        try {
          entity = await loadWorldEntity(root, summary.type, id, commands);
        } catch (cause) {
          if (generation === started) set({ error: `Could not load ${id}: ${errorText(cause)}` });
          return false;
        }
        if (generation !== started) return false;
        set((state) => {
          // Loaded meanwhile by another call: that copy may hold changes already.
          const loaded = state.entities.has(id);
          return {
            entities: loaded ? state.entities : withEntry(state.entities, id, entity),
            selectedEntityId: id,
            saveStatus: state.changedIds.has(id) ? "unsaved" : "saved",
            error: null,
          };
        });
        return true;
      },

      put(entity) {
        set((state) => ({
          entities: withEntry(state.entities, entity.id, entity),
          selectedEntityId: entity.id,
          saveStatus: "unsaved",
          changedIds: withId(state.changedIds, entity.id),
        }));
      },

      patch(id, partial) {
        const entity = get().entities.get(id);
        if (entity === undefined) return;
        const updated: WorldEntity = { ...entity, ...partial, updatedAt: nowTimestamp() };
        set((state) => ({
          entities: withEntry(state.entities, id, updated),
          saveStatus: "unsaved",
          changedIds: withId(state.changedIds, id),
        }));
      },

      save,

      async saveAll(root, readIndex, onIndex) {
        if (!(await save(root, readIndex, onIndex))) return false;
        const started = generation;
        // Round again until nothing is left: a record may change while another is written.
        for (;;) {
          const state = get();
          if (generation !== started) return true;
          const id = [...state.changedIds].find((changed) => state.entities.has(changed));
          if (id === undefined) return true;
          if (id === state.selectedEntityId && state.saveStatus !== "saved") {
            if (!(await save(root, readIndex, onIndex))) return false;
            continue;
          }
          const outcome = await write(root, state.entities.get(id)!, readIndex, onIndex);
          if (outcome === "reset") return true;
          if (outcome !== null) {
            fail(outcome);
            return false;
          }
        }
      },

      async saveRecord(root, id, readIndex, onIndex) {
        takePendingEdits();
        const entity = get().entities.get(id);
        if (entity === undefined) return `Record not loaded: ${id}`;
        const outcome = await write(root, entity, readIndex, onIndex);
        return outcome === "reset" ? null : outcome;
      },

      async remove(root, entity) {
        const started = generation;
        await deleteWorldEntityFile(root, entity, commands);
        if (generation !== started) return;
        set((state) => ({
          entities: withoutEntry(state.entities, entity.id),
          changedIds: withoutId(state.changedIds, entity.id),
          selectedEntityId: null,
          saveStatus: "saved",
        }));
      },

      reset() {
        generation++;
        set({ entities: new Map(), selectedEntityId: null, saveStatus: "saved", error: null, changedIds: new Set() });
      },
    };
  });
}

/** The page's one record store. */
export const useWorldRecordStore = createWorldRecordStore();
export type WorldRecordStore = typeof useWorldRecordStore;
