// The window onto the room: fits the stage to the viewport with one transform,
// recomputed at most once per animation frame.
import { useLayoutEffect, useRef, type ReactNode } from "react";
import { fitRoomImage, kStageWidth, stageTransform, type RoomFitInput } from "./roomFit";

type Props = {
  room: RoomFitInput;
  aspectRatio: number;
  children: ReactNode;
};

export function StudySceneViewport({ room, aspectRatio, children }: Props) {
  const viewport = useRef<HTMLDivElement>(null);
  const stage = useRef<HTMLDivElement>(null);
  const { imageWidth, imageHeight, fit } = room;
  const focalX = room.focalPoint?.x;
  const focalY = room.focalPoint?.y;

  useLayoutEffect(() => {
    const frame = viewport.current;
    if (frame === null) return;
    let pending: number | null = null;
    const apply = () => {
      pending = null;
      const { clientWidth: width, clientHeight: height } = frame;
      if (width === 0 || height === 0 || stage.current === null) return;
      const focalPoint = focalX === undefined || focalY === undefined ? undefined : { x: focalX, y: focalY };
      const fitted = fitRoomImage({ imageWidth, imageHeight, fit, ...(focalPoint ? { focalPoint } : {}) }, width, height);
      stage.current.style.transform = stageTransform(fitted);
    };
    const schedule = () => {
      if (pending === null) pending = requestAnimationFrame(apply);
    };
    apply();
    const observer = new ResizeObserver(schedule);
    observer.observe(frame);
    window.addEventListener("resize", schedule);
    return () => {
      observer.disconnect();
      window.removeEventListener("resize", schedule);
      if (pending !== null) cancelAnimationFrame(pending);
    };
  }, [imageWidth, imageHeight, fit, focalX, focalY]);

  return (
    <div ref={viewport} className="study-scene-viewport">
      <div
        ref={stage}
        className="study-stage"
        style={{ width: kStageWidth, height: kStageWidth / aspectRatio }}
      >
        {children}
      </div>
    </div>
  );
}
