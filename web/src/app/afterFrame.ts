// Work that must not hold back the next frame: a frame's callbacks run before it is
// drawn, and a task queued from one runs after.
/** Runs `run` in the task after the next frame is drawn; returns what cancels it. */
export function afterNextFrame(run: () => void): () => void {
  let task: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    task = setTimeout(run, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(task);
  };
}
