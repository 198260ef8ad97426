// Export file names: the default made from the book's title, and the check of a
// name the writer typed.
import type { ExportFormat } from "./exportSettings";

const kEndings: Record<ExportFormat, string> = {
  markdown: ".md",
  docx: " - Manuscript.docx",
  "manuscript-pdf": " - Manuscript.pdf",
  "open-book-pdf": " - Open Book.pdf",
  "project-archive": " - Project Backup.vellumwick.zip",
};

// Reserved in file names on some systems, and control characters 0 to 31.
// eslint-disable-next-line no-control-regex
const kReserved = /[<>:"/\\|?*\u0000-\u001f]/g;

/** The title without reserved and control characters, trimmed ("Untitled" when empty), with the format's ending. */
export function defaultExportFilename(title: string, format: ExportFormat): string {
  const cleaned = title.replace(kReserved, "").trim();
  return `${cleaned === "" ? "Untitled" : cleaned}${kEndings[format]}`;
}

/** Whether a typed file name is usable: not blank, no reserved or control character. */
export function isValidExportFilename(name: string): boolean {
  return name.trim() !== "" && name.search(kReserved) === -1;
}
