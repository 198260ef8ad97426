// The export screen: choose a format and a starting point, the content, the format's
// options and where to save, see the checks, run the export and reopen what was made.
import { useMemo, useState, type ReactNode } from "react";
import { useShallow } from "zustand/react/shallow";
import { openPath, showOpenDialog } from "../app";
import type { ProjectGraph } from "../project";
import { cancelExport, startExport } from "./exportActions";
import { buildExportDocument } from "./exportDocument";
import { defaultExportFilename } from "./exportFilename";
import type { ExportWarning } from "./exportRecords";
import { exportFormatLabel, exportFormats, exportPresets, type ExportFormat, type ExportSettings } from "./exportSettings";
import { useExportStore } from "./exportStore";
import { validateExport } from "./validateExport";
import "./exportWorkspace.css";

type Props = { graph: ProjectGraph; pages: readonly unknown[]; blocks: readonly unknown[] };

type Draft = (settings: ExportSettings) => void;

function verdict(warnings: readonly ExportWarning[]): string {
  if (warnings.some((warning) => warning.severity === "error")) return "Needs attention";
  return warnings.length > 0 ? "Ready with notes" : "Ready to export";
}

function Check({ label, checked, onChange }: { label: string; checked: boolean; onChange(value: boolean): void }) {
  return (
    <label className="export-check">
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} />
      {label}
    </label>
  );
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="export-field">
      <span>{label}</span>
      {children}
    </label>
  );
}

function Step({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="export-step" aria-label={title}>
      <h3>{title}</h3>
      {children}
    </section>
  );
}

export function ExportWorkspace({ graph, pages, blocks }: Props) {
  const state = useExportStore(
    useShallow((store) => ({
      format: store.format,
      settings: store.settings,
      status: store.status,
      progress: store.progress,
      error: store.error,
      outputPath: store.outputPath,
      diagnostics: store.diagnostics,
      history: store.history,
    })),
  );
  const { format, settings, status, progress } = state;
  const [filename, setFilename] = useState(() => defaultExportFilename(graph.manifest.metadata.title, format));
  const [folder, setFolder] = useState("");

  const document = useMemo(() => buildExportDocument(graph, settings), [graph, settings]);
  const warnings = useMemo(() => validateExport(graph, document, settings, format, pages), [graph, document, settings, format, pages]);
  const hasError = warnings.some((warning) => warning.severity === "error");
  const busy = status === "exporting" || status === "cancelling";

  const change = (draft: Draft) => {
    const next = structuredClone(settings);
    draft(next);
    useExportStore.getState().setSettings(next);
  };
  const chooseFormat = (next: ExportFormat) => {
    useExportStore.getState().setFormat(next);
    setFilename(defaultExportFilename(graph.manifest.metadata.title, next));
  };
  const settingsText = JSON.stringify(settings);
  const presets = exportPresets.filter((preset) => preset.format === format);
  const currentPreset = presets.find((preset) => JSON.stringify(preset.settings) === settingsText)?.id ?? "custom";
  const choosePreset = (id: string) => {
    const preset = exportPresets.find((entry) => entry.id === id);
    if (preset === undefined) return;
    useExportStore.getState().setSettings(structuredClone(preset.settings));
    if (preset.format !== format) chooseFormat(preset.format);
  };

  const chapterOrder = graph.manifest.manuscript.chapterOrder;
  const chapterName = (id: string) => graph.chapters.get(id)?.title ?? `Missing chapter (${id})`;
  const sceneIds = [
    ...chapterOrder.flatMap((id) => graph.chapters.get(id)?.sceneOrder ?? []),
    ...graph.manifest.manuscript.looseSceneOrder,
  ].filter((id) => graph.scenes.has(id));
  const activeScene = graph.session.activeSceneId === undefined ? undefined : graph.scenes.get(graph.session.activeSceneId);
  const setScope = (type: ExportSettings["scope"]["type"]) =>
    change((s) => {
      if (type === "chapter") {
        const own = activeScene?.chapterId;
        s.scope = { type, chapterIds: [own ?? chapterOrder[0]].filter((id): id is string => id !== undefined) };
      } else if (type === "selected-chapters") {
        s.scope = { type, chapterIds: chapterOrder.slice(0, 1) };
      } else if (type === "scene") {
        s.scope = activeScene === undefined ? { type } : { type, sceneId: activeScene.id };
      } else {
        s.scope = { type };
      }
    });

  const chooseFolder = async () => {
    const chosen = await showOpenDialog({ directory: true, title: "Choose export folder" }).catch(() => null);
    if (chosen !== null) setFolder(chosen);
  };
  const cancellable = format === "markdown" || format === "project-archive";
  const recent = state.history.filter((entry) => entry.projectId === graph.manifest.projectId).slice(0, 5);
  const c = settings.content;

  return (
    <div className="export-workspace">
      <header className="export-header">
        <p className="export-kicker">Publishing</p>
        <h2>Export your book</h2>
        <p>Create a clean manuscript, a designed reading copy, or a portable backup without changing your project.</p>
        <p className="export-figures">
          <span>
            <strong>{document.wordCount.toLocaleString()}</strong> words
          </span>
          <span>
            <strong>{pages.length.toLocaleString()}</strong> designed pages
          </span>
        </p>
      </header>

      <Step title="1. Choose a format">
        <div className="export-formats">
          {exportFormats.map((entry) => (
            <button
              key={entry.id}
              type="button"
              className="export-format"
              aria-pressed={entry.id === format}
              onClick={() => chooseFormat(entry.id)}
            >
              <strong>{entry.label}</strong>
              <span>{entry.note}</span>
            </button>
          ))}
        </div>
        <Field label="Starting point">
          <select value={currentPreset} onChange={(event) => choosePreset(event.target.value)}>
            <option value="custom">Custom settings</option>
            {presets.map((preset) => (
              <option key={preset.id} value={preset.id}>
                {preset.name}
              </option>
            ))}
          </select>
        </Field>
      </Step>

      <Step title="2. Content">
        <Field label="Export scope">
          <select value={settings.scope.type} onChange={(event) => setScope(event.target.value as ExportSettings["scope"]["type"])}>
            <option value="full-manuscript">Full manuscript</option>
            <option value="chapter">Selected chapter</option>
            <option value="scene">Selected scene</option>
            <option value="selected-chapters">Selected chapters</option>
          </select>
        </Field>
        {settings.scope.type === "chapter" && (
          <Field label="Chapter">
            <select
              value={settings.scope.chapterIds?.[0] ?? ""}
              onChange={(event) => change((s) => void (s.scope = { type: "chapter", chapterIds: [event.target.value] }))}
            >
              {chapterOrder.map((id) => (
                <option key={id} value={id}>
                  {chapterName(id)}
                </option>
              ))}
            </select>
          </Field>
        )}
        {settings.scope.type === "scene" && (
          <Field label="Scene">
            <select
              value={settings.scope.sceneId ?? ""}
              onChange={(event) => change((s) => void (s.scope = { type: "scene", sceneId: event.target.value }))}
            >
              {sceneIds.map((id) => (
                <option key={id} value={id}>
                  {graph.scenes.get(id)!.title}
                </option>
              ))}
            </select>
          </Field>
        )}
        {settings.scope.type === "selected-chapters" && (
          <fieldset className="export-chapters">
            <legend>Chapters</legend>
            {chapterOrder.map((id) => (
              <Check
                key={id}
                label={chapterName(id)}
                checked={settings.scope.chapterIds?.includes(id) ?? false}
                onChange={(on) =>
                  change((s) => {
                    const chosen = new Set(s.scope.chapterIds ?? []);
                    if (on) chosen.add(id);
                    else chosen.delete(id);
                    s.scope = { type: "selected-chapters", chapterIds: chapterOrder.filter((each) => chosen.has(each)) };
                  })
                }
              />
            ))}
          </fieldset>
        )}
        <div className="export-checks">
          <Check label="Title page" checked={c.includeTitlePage} onChange={(on) => change((s) => void (s.content.includeTitlePage = on))} />
          <Check label="Contents page" checked={c.includeTableOfContents} onChange={(on) => change((s) => void (s.content.includeTableOfContents = on))} />
          <Check label="Scene titles" checked={c.includeSceneTitles} onChange={(on) => change((s) => void (s.content.includeSceneTitles = on))} />
          <Check label="Loose scenes" checked={c.includeLooseScenes} onChange={(on) => change((s) => void (s.content.includeLooseScenes = on))} />
          <Check label="Images" checked={c.includeImages} onChange={(on) => change((s) => void (s.content.includeImages = on))} />
          <Check label="Captions" checked={c.includeCaptions} onChange={(on) => change((s) => void (s.content.includeCaptions = on))} />
          <Check
            label="Worldbuilding appendix"
            checked={c.includeWorldbuildingAppendix}
            onChange={(on) => change((s) => void (s.content.includeWorldbuildingAppendix = on))}
          />
        </div>
      </Step>

      <Step title="3. Format options">
        {format === "markdown" && (
          <>
            <Field label="File arrangement">
              <select
                value={settings.markdown.mode}
                onChange={(event) => change((s) => void (s.markdown.mode = event.target.value as ExportSettings["markdown"]["mode"]))}
              >
                <option value="single-file">One Markdown file</option>
                <option value="chapter-files">One file per chapter</option>
              </select>
            </Field>
            <Check label="Include front matter" checked={settings.markdown.frontMatter} onChange={(on) => change((s) => void (s.markdown.frontMatter = on))} />
          </>
        )}
        {format === "docx" && (
          <>
            <Field label="Page size">
              <select
                value={settings.docx.pageSize}
                onChange={(event) => change((s) => void (s.docx.pageSize = event.target.value as ExportSettings["docx"]["pageSize"]))}
              >
                <option value="letter">US Letter</option>
                <option value="a4">A4</option>
              </select>
            </Field>
            <Field label="Body font">
              <input type="text" value={settings.docx.bodyFont} onChange={(event) => change((s) => void (s.docx.bodyFont = event.target.value))} />
            </Field>
            <Field label="Line spacing">
              <input
                type="number"
                min={1}
                max={3}
                step={0.05}
                value={settings.docx.lineSpacing}
                onChange={(event) => change((s) => void (s.docx.lineSpacing = Number(event.target.value)))}
              />
            </Field>
          </>
        )}
        {format === "manuscript-pdf" && (
          <>
            <Field label="Paper">
              <select
                value={settings.manuscriptPdf.paper}
                onChange={(event) => change((s) => void (s.manuscriptPdf.paper = event.target.value as ExportSettings["manuscriptPdf"]["paper"]))}
              >
                <option value="white">White</option>
                <option value="ivory">Ivory</option>
              </select>
            </Field>
            <Check
              label="Running headers"
              checked={settings.manuscriptPdf.runningHeaders}
              onChange={(on) => change((s) => void (s.manuscriptPdf.runningHeaders = on))}
            />
          </>
        )}
        {format === "open-book-pdf" && (
          <>
            <Field label="Output preset">
              <select
                value={settings.openBookPdf.preset}
                onChange={(event) => change((s) => void (s.openBookPdf.preset = event.target.value as ExportSettings["openBookPdf"]["preset"]))}
              >
                <option value="digital">Digital reading</option>
                <option value="home-print">Home printing</option>
                <option value="high-quality">High quality</option>
              </select>
            </Field>
            <Field label="Bleed (mm)">
              <input
                type="number"
                min={0}
                max={20}
                step={0.5}
                value={settings.openBookPdf.bleedMm}
                onChange={(event) => change((s) => void (s.openBookPdf.bleedMm = Number(event.target.value)))}
              />
            </Field>
            <Check label="Crop marks" checked={settings.openBookPdf.cropMarks} onChange={(on) => change((s) => void (s.openBookPdf.cropMarks = on))} />
            <p className="export-note">The PDF will contain {pages.length} individual pages—not screen-shaped spreads.</p>
          </>
        )}
        {format === "project-archive" && (
          <>
            <Check
              label="Include thumbnails"
              checked={settings.archive.includeThumbnails}
              onChange={(on) => change((s) => void (s.archive.includeThumbnails = on))}
            />
            <Check
              label="Include snapshots"
              checked={settings.archive.includeSnapshots}
              onChange={(on) => change((s) => void (s.archive.includeSnapshots = on))}
            />
          </>
        )}
      </Step>

      <Step title="4. Save">
        <Field label="File name">
          <input type="text" value={filename} onChange={(event) => setFilename(event.target.value)} />
        </Field>
        <div className="export-folder">
          <Field label="Folder">
            <input type="text" readOnly value={folder} placeholder="Choose a folder…" />
          </Field>
          <button type="button" onClick={() => void chooseFolder()}>
            Choose…
          </button>
        </div>
        <div className="export-verdict" data-verdict={verdict(warnings)}>
          <strong>{verdict(warnings)}</strong>
          <ul>
            {warnings.slice(0, 5).map((warning, index) => (
              <li key={`${warning.code}-${index}`} className={`export-message export-message-${warning.severity}`}>
                {warning.message}
              </li>
            ))}
          </ul>
        </div>
      </Step>

      {busy && (
        <div className="export-progress" role="status">
          <progress max={100} value={progress?.percentage ?? 0} />
          <span>{progress?.stage ?? "Working…"}</span>
          {cancellable && (
            <button type="button" onClick={cancelExport} disabled={status === "cancelling"}>
              Cancel
            </button>
          )}
        </div>
      )}
      {state.error !== undefined && (
        <p className="export-error" role="alert">
          {state.error}
        </p>
      )}
      {status === "complete" && state.outputPath !== undefined && (
        <div className="export-complete">
          <strong>Export complete</strong>
          <code>{state.outputPath}</code>
          <div className="export-complete-actions">
            <button type="button" onClick={() => void openPath(state.outputPath!)}>
              Open exported file
            </button>
            <button type="button" onClick={() => void openPath(folder)}>
              Open folder
            </button>
            {state.diagnostics !== undefined && (
              <button
                type="button"
                onClick={() => void navigator.clipboard.writeText(JSON.stringify(state.diagnostics, null, 2)).catch(() => {})}
              >
                Copy diagnostics
              </button>
            )}
          </div>
        </div>
      )}

      <button
        type="button"
        className="export-run"
        disabled={busy || hasError}
        onClick={() => void startExport(graph, pages, blocks, folder, filename)}
      >
        Export {exportFormatLabel(format)}
      </button>

      {recent.length > 0 && (
        <section className="export-recent" aria-label="Recent exports">
          <h3>Recent exports</h3>
          <ul>
            {recent.map((entry) => (
              <li key={entry.id}>
                <span>{new Date(entry.exportedAt).toLocaleString()}</span>
                <span>{exportFormatLabel(entry.format)}</span>
                <button type="button" onClick={() => void openPath(entry.destinationPath)}>
                  Open
                </button>
              </li>
            ))}
          </ul>
        </section>
      )}
    </div>
  );
}
