// The full-screen reader switch: the window goes full screen first, and a failure
// leaves the reader off with the reason in the banner.
import { useCallback, useRef, useState } from "react";
import { setFullscreen } from "../../app";
import { reportFullscreenFailure } from "./workspaceActions";

export function useReader(): { readerOn: boolean; toggleReader(): void } {
  const [readerOn, setReaderOn] = useState(false);
  const on = useRef(false);
  const toggleReader = useCallback(() => {
    const turningOn = !on.current;
    void setFullscreen(turningOn).then(
      () => {
        on.current = turningOn;
        setReaderOn(turningOn);
        if (!turningOn) {
          setTimeout(() => document.querySelector<HTMLElement>("[data-full-screen]")?.focus(), 0);
        }
      },
      (cause: unknown) => {
        on.current = false;
        setReaderOn(false);
        reportFullscreenFailure(cause);
      },
    );
  }, []);
  return { readerOn, toggleReader };
}
