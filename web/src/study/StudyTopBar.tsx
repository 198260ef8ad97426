// The Study's top bar: the caption, the Light, Room, Features and Sound menus, the two
// ways out and the fallback badge.
import type { ReactNode } from "react";
import type { AtmosphereMode } from "./atmosphere";
import { hotspotIdentities } from "./hotspotIdentities";
import type { RoomTemplate, RoomTemplateFeature } from "./roomTemplate";

export type StudyMenu = "light" | "room" | "features" | "sound";
export type HotspotHintsSetting = "always" | "until-learned" | "never";

/** Opening a menu closes its partner: Light and Sound, Room and Features. */
const kPartner: Record<StudyMenu, StudyMenu> = { light: "sound", sound: "light", room: "features", features: "room" };

/** The menus open after pressing `menu`'s trigger with `open` open. */
export function toggleMenu(open: ReadonlySet<StudyMenu>, menu: StudyMenu): Set<StudyMenu> {
  const next = new Set(open);
  if (next.has(menu)) next.delete(menu);
  else {
    next.add(menu);
    next.delete(kPartner[menu]);
  }
  return next;
}

const kHints: readonly [HotspotHintsSetting, string][] = [
  ["always", "Always"],
  ["until-learned", "Until learned"],
  ["never", "Never"],
];

const kFeatureEntries = hotspotIdentities.filter((identity) => identity.feature !== "decorative");

export const kFallbackTooltip =
  "The selected room template was invalid or unavailable, so the default Study is shown instead.";

type Props = {
  mode: AtmosphereMode;
  fireOn: boolean;
  rooms: readonly RoomTemplate[];
  activeRoomTemplateId: string;
  hints: HotspotHintsSetting;
  editorSwitch: boolean;
  soundOn: boolean;
  soundscapeId: string;
  soundscapes: readonly { id: string; name: string }[];
  volume: number;
  fallback: boolean;
  openMenus: ReadonlySet<StudyMenu>;
  onMenus(menus: Set<StudyMenu>): void;
  onMode(mode: AtmosphereMode): void;
  onFire(on: boolean): void;
  onRoom(id: string): void;
  onManageStudies(): void;
  onEditRoomTemplate(): void;
  onHints(value: HotspotHintsSetting): void;
  onFeature(feature: RoomTemplateFeature): void;
  onSound(on: boolean): void;
  onSoundscape(id: string): void;
  onVolume(volume: number): void;
  onEndSession(): void;
  onReturnToWorkspace(): void;
};

function Menu({ id, label, trigger, open, onToggle, children, role }: {
  id: StudyMenu;
  label: string;
  trigger: string;
  open: boolean;
  onToggle(): void;
  children: ReactNode;
  role?: "menu";
}) {
  return (
    <div className={`study-menu study-menu-${id}`}>
      <button
        type="button"
        className="study-menu-trigger"
        aria-expanded={open}
        aria-haspopup={role === "menu" ? "menu" : "dialog"}
        aria-label={label}
        onClick={onToggle}
      >
        {trigger}
      </button>
      {open && (
        <div className={`study-popover study-popover-${id}`} role={role ?? "group"} aria-label={label}>
          {children}
        </div>
      )}
    </div>
  );
}

export function StudyTopBar(props: Props) {
  const { openMenus, onMenus } = props;
  const toggle = (menu: StudyMenu) => onMenus(toggleMenu(openMenus, menu));
  const close = (menu: StudyMenu) => {
    const next = new Set(openMenus);
    next.delete(menu);
    onMenus(next);
  };
  return (
    <header className="study-top-bar">
      <div className="study-caption">
        <span className="study-caption-product">Vellumwick</span>
        <span className="study-caption-title">The Study</span>
      </div>
      <div className="study-top-actions">
        <Menu id="light" label="Light" trigger="Light" open={openMenus.has("light")} onToggle={() => toggle("light")}>
          {(["auto", "day", "night"] as const).map((mode) => (
            <button key={mode} type="button" aria-pressed={props.mode === mode} onClick={() => props.onMode(mode)}>
              {mode === "auto" ? "Auto" : mode === "day" ? "Day" : "Night"}
            </button>
          ))}
          <button type="button" aria-pressed={props.fireOn} title="Fireplace animation" onClick={() => props.onFire(!props.fireOn)}>
            Fire
          </button>
        </Menu>
        <Menu id="room" label="Room template" trigger="Room" open={openMenus.has("room")} onToggle={() => toggle("room")}>
          <label className="study-field">
            <span>Room</span>
            <select
              aria-label="Room"
              value={props.activeRoomTemplateId}
              onChange={(event) => {
                props.onRoom(event.target.value);
                close("room");
              }}
            >
              {!props.rooms.some((room) => room.id === props.activeRoomTemplateId) && (
                <option value={props.activeRoomTemplateId} disabled>
                  {props.activeRoomTemplateId}
                </option>
              )}
              {props.rooms.map((room) => (
                <option key={room.id} value={room.id}>
                  {room.name}
                </option>
              ))}
            </select>
          </label>
          <button type="button" onClick={props.onManageStudies}>
            Manage Studies
          </button>
          <label className="study-field">
            <span>Study hotspot hints</span>
            <select
              aria-label="Study hotspot hints"
              value={props.hints}
              onChange={(event) => props.onHints(event.target.value as HotspotHintsSetting)}
            >
              {kHints.map(([value, name]) => (
                <option key={value} value={value}>
                  {name}
                </option>
              ))}
            </select>
          </label>
          {props.editorSwitch && (
            <button type="button" onClick={props.onEditRoomTemplate}>
              Edit room template
            </button>
          )}
        </Menu>
        <Menu
          id="features"
          label="All Study features"
          trigger="Features"
          role="menu"
          open={openMenus.has("features")}
          onToggle={() => toggle("features")}
        >
          {kFeatureEntries.map((identity) => (
            <button
              key={identity.id}
              type="button"
              role="menuitem"
              onClick={() => {
                close("features");
                props.onFeature(identity.feature);
              }}
            >
              {identity.name}
            </button>
          ))}
        </Menu>
        <Menu
          id="sound"
          label="Sound"
          trigger={props.soundOn ? "Sound ·" : "Sound"}
          open={openMenus.has("sound")}
          onToggle={() => toggle("sound")}
        >
          <button type="button" aria-pressed={props.soundOn} onClick={() => props.onSound(!props.soundOn)}>
            {props.soundOn ? "On" : "Off"}
          </button>
          <select aria-label="Study soundscape" value={props.soundscapeId} onChange={(event) => props.onSoundscape(event.target.value)}>
            {!props.soundscapes.some((soundscape) => soundscape.id === props.soundscapeId) && (
              <option value={props.soundscapeId} disabled>
                {props.soundscapeId}
              </option>
            )}
            {props.soundscapes.map((soundscape) => (
              <option key={soundscape.id} value={soundscape.id}>
                {soundscape.name}
              </option>
            ))}
          </select>
          {props.soundOn && (
            <input
              type="range"
              aria-label="Study sound volume"
              min={0}
              max={0.5}
              step={0.05}
              value={props.volume}
              onChange={(event) => props.onVolume(Number(event.target.value))}
            />
          )}
        </Menu>
        <button type="button" className="study-bar-button" onClick={props.onEndSession}>
          End writing session
        </button>
        <button type="button" className="study-bar-button" onClick={props.onReturnToWorkspace}>
          Return to workspace
        </button>
        {props.fallback && (
          <span className="study-fallback-badge" title={kFallbackTooltip}>
            Template fallback
          </span>
        )}
      </div>
    </header>
  );
}
