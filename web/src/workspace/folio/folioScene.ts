// What the folio shows of a scene: the fields its tabs read and write, not its text.
import type { Scene } from "../../project";

export type FolioScene = Pick<Scene, "id" | "title" | "synopsis" | "status" | "tags" | "notes">;
