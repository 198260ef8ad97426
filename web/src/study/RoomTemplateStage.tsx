// The room's plate over the content box, the outgoing plate fading beneath it, and the
// template's own overlays.
import { useEffect, useState, type CSSProperties } from "react";
import type { TemplateOverlay } from "./roomTemplate";

/** How long the outgoing plate stays in the page after a change (it fades over 0.8 s). */
export const kOutgoingPlateMs = 850;

type Props = {
  plate: string;
  overlays: readonly TemplateOverlay[];
};

const percent = (value: number) => `${value * 100}%`;

export function RoomTemplateStage({ plate, overlays }: Props) {
  const [shown, setShown] = useState(plate);
  const [outgoing, setOutgoing] = useState<string | null>(null);

  // The change is noticed while rendering, so the outgoing plate is drawn in the same frame as the new one.
  if (plate !== shown) {
    setOutgoing(shown);
    setShown(plate);
  }

  useEffect(() => {
    if (outgoing === null) return;
    const timer = setTimeout(() => setOutgoing(null), kOutgoingPlateMs);
    return () => clearTimeout(timer);
  }, [outgoing]);

  return (
    <div className="study-plate-layer">
      {outgoing !== null && (
        <img key={`out:${outgoing}`} className="study-plate study-plate-outgoing" src={outgoing} alt="" draggable={false} />
      )}
      <img key={shown} className="study-plate" src={shown} alt="" draggable={false} />
      {overlays.map((overlay) => (
        <img
          key={overlay.id}
          className="study-template-overlay"
          data-overlay-id={overlay.id}
          src={overlay.asset}
          alt=""
          draggable={false}
          style={
            {
              left: percent(overlay.rect.x),
              top: percent(overlay.rect.y),
              width: percent(overlay.rect.width),
              height: percent(overlay.rect.height),
              zIndex: overlay.zIndex,
            } as CSSProperties
          }
        />
      ))}
    </div>
  );
}
