// Key-press latency as a writer feels it, shared by the benchmark pages.

/**
 * Records, for every key press from now on, the time from the event to the end of
 * the next frame it could paint (a task queued from the frame's animation callback
 * runs only after that frame's rendering is done), in `window.__vwLatency`.
 */
export function installLatencyProbe(): void {
  const samples: number[] = [];
  window.addEventListener(
    "keydown",
    (event) => {
      const start = event.timeStamp;
      requestAnimationFrame(() => setTimeout(() => samples.push(performance.now() - start), 0));
    },
    { capture: true },
  );
  (window as unknown as { __vwLatency: number[] }).__vwLatency = samples;
}
