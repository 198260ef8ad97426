// Reading, writing and removing one world record's file through the project commands.
// Failures reject with the command's own text, the JSON parser's message or the
// schema's issue list.
import {
  deleteProjectFile,
  failure,
  parseProjectJson,
  readProjectFile,
  toProjectJson,
  writeProjectFile,
} from "../records";
import { worldEntityPath } from "./worldOperations";
import { WorldEntity, type WorldType } from "./worldRecords";

/** The three commands a record's file needs; a test can stand in for them. */
export interface WorldFileCommands {
  readProjectFile(root: string, relativePath: string): Promise<string>;
  writeProjectFile(root: string, relativePath: string, contents: string): Promise<unknown>;
  deleteProjectFile(root: string, relativePath: string): Promise<unknown>;
}

export const nativeWorldFileCommands: WorldFileCommands = { readProjectFile, writeProjectFile, deleteProjectFile };

/** The record read from its file and held to its schema (unknown top-level keys dropped). */
export async function loadWorldEntity(
  root: string,
  type: WorldType,
  id: string,
  commands: WorldFileCommands = nativeWorldFileCommands,
): Promise<WorldEntity> {
  let text: string;
  try {
    text = await commands.readProjectFile(root, worldEntityPath(type, id));
  } catch (cause) {
    throw failure(cause);
  }
  const result = WorldEntity.safeParse(parseProjectJson(text));
  if (!result.success) throw new Error(result.error.message);
  return result.data;
}

/** Replaces the record's file with the record as JSON (two-space indentation). */
export async function saveWorldEntityFile(
  root: string,
  entity: WorldEntity,
  commands: WorldFileCommands = nativeWorldFileCommands,
): Promise<void> {
  try {
    await commands.writeProjectFile(root, worldEntityPath(entity.type, entity.id), toProjectJson(entity));
  } catch (cause) {
    throw failure(cause);
  }
}

/** Removes the record's file; one already gone is no failure. */
export async function deleteWorldEntityFile(
  root: string,
  entity: Pick<WorldEntity, "type" | "id">,
  commands: WorldFileCommands = nativeWorldFileCommands,
): Promise<void> {
  try {
    await commands.deleteProjectFile(root, worldEntityPath(entity.type, entity.id));
  } catch (cause) {
    throw failure(cause);
  }
}
