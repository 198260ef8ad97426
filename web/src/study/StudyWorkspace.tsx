// The Study: the painted room scaled to the window, lit by day or night, with its top
// bar and the writing view over the blurred room. A thin component over pure modules.
import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { afterNextFrame } from "../app";
import { kNightSoundscapeId, plateFor, soundRuleAction, visibleOverlays, type PlateVariant } from "./atmosphere";
import { plateVariant } from "./plateVariant";
import { RoomTemplateStage } from "./RoomTemplateStage";
import type { Atmosphere, RoomTemplateFeature } from "./roomTemplate";
import { StudyHotspotButton } from "./StudyHotspotButton";
import { focusZoomStyle, roomEntrances } from "./studyHotspots";
import { isEditableTarget, studyKeyAction } from "./studyKeys";
import { StudyNotice } from "./StudyNotice";
import { neighbourScene, type StudyOutlineEntry } from "./studyOutline";
import { StudySceneViewport } from "./StudySceneViewport";
import { hotspotDebugSwitch, roomTemplateEditorSwitch } from "./studySwitches";
import { StudyTopBar, type HotspotHintsSetting, type StudyMenu } from "./StudyTopBar";
import { StudyWritingView } from "./StudyWritingView";
import { useAtmosphere } from "./useAtmosphere";
import { useStudyTemplate } from "./useStudyTemplate";
import "./study.css";

/** After leaving the writing view, the chair takes the focus once the room has settled. */
export const kChairFocusDelayMs = 700;

/** The features that leave the Study for a view of their own. */
export type StudyFeatureExit = Exclude<RoomTemplateFeature, "writing" | "open-book" | "sound" | "decorative">;

export interface StudyWorkspaceProps {
  sceneId: string;
  sceneTitle: string;
  wordCount: number;
  outline: readonly StudyOutlineEntry[];
  /** The project store's save status word. */
  saveStatus: string;
  activeRoomTemplateId: string;
  reduceMotion: boolean;
  hotspotHints: HotspotHintsSetting;
  ambientSound: boolean;
  soundscapeId: string;
  ambientVolume: number;
  soundscapes: readonly { id: string; name: string }[];
  /** The scene editor of the active scene, remade by its owner when the scene changes. */
  editor: ReactNode;
  onSound(on: boolean): void;
  onSoundscape(id: string): void;
  onVolume(volume: number): void;
  onHotspotHints(value: HotspotHintsSetting): void;
  onEndSession(): void;
  onScene(id: string): void;
  onRoomTemplate(id: string): void;
  onOpenBook(): void;
  onFeature(feature: StudyFeatureExit): void;
  onExit(): void;
}

type Tool = "manage-studies" | "room-template-editor" | "calibration";
const kToolTitles: Record<Tool, string> = {
  "manage-studies": "Manage Studies",
  "room-template-editor": "The room-template editor",
  calibration: "The 4K calibration view",
};

function useWindowSize() {
  const [size, setSize] = useState(() => ({ width: window.innerWidth, height: window.innerHeight }));
  useEffect(() => {
    const onResize = () => setSize({ width: window.innerWidth, height: window.innerHeight });
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return size;
}

export function StudyWorkspace(props: StudyWorkspaceProps) {
  const { template, fallback, rooms } = useStudyTemplate(props.activeRoomTemplateId);
  const { mode, setMode, atmosphere } = useAtmosphere();
  const [variant] = useState<PlateVariant>(() => plateVariant());
  const [fireOn, setFireOn] = useState(true);
  const [writing, setWriting] = useState(false);
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [openMenus, setOpenMenus] = useState<ReadonlySet<StudyMenu>>(() => new Set());
  const [tool, setTool] = useState<Tool | null>(null);
  // Set by the object panels while one is open; none of them is drawn by this build.
  const [focusedKind] = useState<string | null>(null);
  const [switches] = useState(() => ({ editor: roomTemplateEditorSwitch(), debug: hotspotDebugSwitch() }));
  const windowSize = useWindowSize();
  const chair = useRef<HTMLButtonElement>(null);
  const view = useRef<HTMLDivElement>(null);

  // Read by the key listener and the sound rule, which outlive a render.
  const latest = useRef({ props, writing, drawerOpen });
  latest.current = { props, writing, drawerOpen };
  const touchedSound = useRef(false);
  const lastAtmosphere = useRef<Atmosphere | null>(null);
  const focusTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => {
    if (lastAtmosphere.current === atmosphere) return;
    const apply = () => {
      lastAtmosphere.current = atmosphere;
      const current = latest.current.props;
      const action = soundRuleAction(atmosphere, current.soundscapeId, touchedSound.current);
      if (action === null) return;
      // In this order: choosing a soundscape switches sound off, so sound on must come after it.
      if (action.chooseNightSoundscape) current.onSoundscape(kNightSoundscapeId);
      if (action.sound !== null) current.onSound(action.sound);
    };
    // The rule's answer renders the room again and starts the player, which at an
    // opening held back the first frame of the room by tens of milliseconds; it comes
    // in the task after that frame instead.
    return afterNextFrame(apply);
  }, [atmosphere]);

  const openWriting = () => {
    setOpenMenus(new Set());
    setWriting(true);
  };
  const leaveWriting = () => {
    setWriting(false);
    setDrawerOpen(false);
    if (focusTimer.current !== null) clearTimeout(focusTimer.current);
    const focusChair = () => chair.current?.focus({ preventScroll: true });
    if (latest.current.props.reduceMotion) focusChair();
    else focusTimer.current = setTimeout(focusChair, kChairFocusDelayMs);
  };
  const switchScene = (id: string) => {
    if (id !== latest.current.props.sceneId) latest.current.props.onScene(id);
  };
  const leaveRef = useRef(leaveWriting);
  leaveRef.current = leaveWriting;

  useEffect(() => () => {
    if (focusTimer.current !== null) clearTimeout(focusTimer.current);
  }, []);

  // The writer can type as soon as the sheet opens. The editor's page may come a few
  // frames after the sheet (the window's web view mounts it later than Chromium), so
  // each frame looks again until it is there.
  useEffect(() => {
    if (!writing) return;
    let frame = 0;
    const focusPage = (framesLeft: number) => {
      const page = view.current?.querySelector<HTMLElement>(".study-sheet [contenteditable='true']");
      if (page) page.focus({ preventScroll: true });
      else if (framesLeft > 0) frame = requestAnimationFrame(() => focusPage(framesLeft - 1));
    };
    frame = requestAnimationFrame(() => focusPage(60));
    return () => cancelAnimationFrame(frame);
  }, [writing]);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const { props: current, writing: inWriting, drawerOpen: drawer } = latest.current;
      const action = studyKeyAction(
        {
          key: event.key,
          ctrlKey: event.ctrlKey,
          metaKey: event.metaKey,
          altKey: event.altKey,
          shiftKey: event.shiftKey,
          inEditableTarget: isEditableTarget(event.target),
        },
        { writing: inWriting, drawerOpen: drawer },
      );
      if (action === null) return;
      switch (action.kind) {
        case "calibration":
          event.preventDefault();
          setTool("calibration");
          return;
        case "ignore-calibration":
          return;
        case "scene": {
          const next = neighbourScene(current.outline, current.sceneId, action.step);
          if (next === null || next === current.sceneId) return;
          event.preventDefault();
          current.onScene(next);
          return;
        }
        // Taken, so that the workspace's own Escape (leaving focus mode) leaves it alone.
        case "close-drawer":
          event.preventDefault();
          setDrawerOpen(false);
          return;
        case "leave-writing":
          event.preventDefault();
          leaveRef.current();
          return;
      }
    };
    // On the document: the Study is in front of the workspace, so its keys come before
    // the workspace's shortcuts, which listen on the window.
    document.addEventListener("keydown", onKeyDown);
    return () => document.removeEventListener("keydown", onKeyDown);
  }, []);

  const onFeature = (feature: RoomTemplateFeature) => {
    if (feature === "writing") openWriting();
    else if (feature === "open-book") props.onOpenBook();
    else if (feature === "sound") setOpenMenus((menus) => new Set([...menus].filter((menu) => menu !== "light")).add("sound"));
    else if (feature !== "decorative") props.onFeature(feature);
  };

  const plate = plateFor(template, atmosphere, variant);
  const overlays = visibleOverlays(template, atmosphere, variant);
  const { chair: chairHotspot, manuscript } = roomEntrances(template);
  const classes = ["study-workspace"];
  if (writing) classes.push("study-writing");
  if (focusedKind !== null) classes.push("study-object-focused", `study-focus-${focusedKind}`);
  if (props.reduceMotion) classes.push("study-reduced-motion");
  const style = {
    "--room-aspect": String(template.aspectRatio),
    "--room-width-by-height": `${windowSize.height * template.aspectRatio}px`,
    "--room-height-by-width": `${windowSize.width / template.aspectRatio}px`,
    ...(focusedKind !== null && !props.reduceMotion ? focusZoomStyle(template, focusedKind) : {}),
  } as CSSProperties;

  return (
    <div
      ref={view}
      className={classes.join(" ")}
      data-atmosphere={atmosphere}
      data-study-variant={variant}
      style={style}
    >
      <div className="study-room-geometry">
        <StudySceneViewport room={template} aspectRatio={template.aspectRatio}>
          <RoomTemplateStage plate={plate} overlays={overlays} />
          <div className="study-hotspot-layer">
            {chairHotspot && (
              <StudyHotspotButton
                ref={chair}
                hotspot={chairHotspot}
                className="study-hotspot study-chair-hotspot"
                debug={switches.debug}
                onActivate={openWriting}
              />
            )}
            {manuscript && (
              <StudyHotspotButton
                hotspot={manuscript}
                className="study-hotspot study-typewriter-hotspot"
                debug={switches.debug}
                onActivate={props.onOpenBook}
              />
            )}
          </div>
        </StudySceneViewport>
      </div>
      <div className="study-focus-wash" aria-hidden="true" />
      <StudyTopBar
        mode={mode}
        fireOn={fireOn}
        rooms={rooms}
        activeRoomTemplateId={props.activeRoomTemplateId}
        hints={props.hotspotHints}
        editorSwitch={switches.editor}
        soundOn={props.ambientSound}
        soundscapeId={props.soundscapeId}
        soundscapes={props.soundscapes}
        volume={props.ambientVolume}
        fallback={fallback}
        openMenus={openMenus}
        onMenus={setOpenMenus}
        onMode={setMode}
        onFire={setFireOn}
        onRoom={props.onRoomTemplate}
        onManageStudies={() => setTool("manage-studies")}
        onEditRoomTemplate={() => setTool("room-template-editor")}
        onHints={props.onHotspotHints}
        onFeature={onFeature}
        onSound={(on) => {
          touchedSound.current = true;
          props.onSound(on);
        }}
        onSoundscape={(id) => {
          touchedSound.current = true;
          props.onSoundscape(id);
        }}
        onVolume={props.onVolume}
        onEndSession={props.onEndSession}
        onReturnToWorkspace={props.onExit}
      />
      <p className="study-invitation" aria-hidden={writing}>
        Your story is waiting.
      </p>
      <StudyWritingView
        open={writing}
        drawerOpen={drawerOpen}
        sceneId={props.sceneId}
        sceneTitle={props.sceneTitle}
        wordCount={props.wordCount}
        saveStatus={props.saveStatus}
        outline={props.outline}
        editor={props.editor}
        onDrawer={setDrawerOpen}
        onScene={(id) => {
          switchScene(id);
          setDrawerOpen(false);
        }}
        onReturn={leaveWriting}
      />
      {tool !== null && <StudyNotice title={kToolTitles[tool]} onClose={() => setTool(null)} />}
    </div>
  );
}
