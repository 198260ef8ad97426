// A small dialog for the Study's tools that this build does not have yet.
import { useEffect, useRef } from "react";

type Props = { title: string; onClose(): void };

export function StudyNotice({ title, onClose }: Props) {
  const close = useRef<HTMLButtonElement>(null);
  useEffect(() => close.current?.focus(), []);
  return (
    <div className="study-notice" role="dialog" aria-modal="true" aria-label={title}>
      <p>
        <strong>{title}</strong> is not available yet in this build.
      </p>
      <button ref={close} type="button" onClick={onClose}>
        Close
      </button>
    </div>
  );
}
