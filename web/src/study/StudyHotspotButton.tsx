// One clickable object of the room: a button over its part of the plate.
import { forwardRef, type CSSProperties, type KeyboardEvent } from "react";
import type { TemplateHotspot } from "./roomTemplate";

type Props = {
  hotspot: TemplateHotspot;
  className: string;
  /** Outlined, with its label shown (a developer switch). */
  debug: boolean;
  onActivate(): void;
};

const percent = (value: number) => `${value * 100}%`;

export const StudyHotspotButton = forwardRef<HTMLButtonElement, Props>(function StudyHotspotButton(
  { hotspot, className, debug, onActivate },
  ref,
) {
  const { geometry } = hotspot;
  const style = {
    "--hotspot-left": percent(geometry.x),
    "--hotspot-top": percent(geometry.y),
    "--hotspot-width": percent(geometry.width),
    "--hotspot-height": percent(geometry.height),
    cursor: hotspot.cursor,
    clipPath:
      hotspot.shape === "polygon" && hotspot.points
        ? `polygon(${hotspot.points.map((point) => `${percent(point.x)} ${percent(point.y)}`).join(", ")})`
        : undefined,
  } as CSSProperties;
  // Enter and Space act without the browser's own click, so one press activates once.
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    onActivate();
  };
  return (
    <button
      ref={ref}
      type="button"
      id={`study-hotspot-${hotspot.id}`}
      data-hotspot-id={hotspot.id}
      className={`study-object-hotspot study-hotspot-shape-${hotspot.shape} ${className}${debug ? " study-hotspot-debug" : ""}`}
      style={style}
      aria-label={hotspot.accessibleLabel}
      disabled={!hotspot.enabled}
      onClick={onActivate}
      onKeyDown={onKeyDown}
    >
      {debug ? hotspot.label : null}
    </button>
  );
});
