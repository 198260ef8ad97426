// How long a writing session lasted, as the rituals say it.

/**
 * Whole minutes (halves rounded up, at least 1): "1 minute", "{m} minutes" below an
 * hour, "{h}h {m}m" from 60 minutes.
 */
export function formatSessionDuration(milliseconds: number): string {
  const minutes = Math.max(1, Math.floor(milliseconds / 60_000 + 0.5));
  if (minutes < 60) return `${minutes} minute${minutes === 1 ? "" : "s"}`;
  return `${Math.floor(minutes / 60)}h ${minutes % 60}m`;
}

/** The closing ritual's net change: "+1,234 words", "−1,234 words" (U+2212) or "No change". */
export function formatNetChange(net: number): string {
  if (net === 0) return "No change";
  return net > 0 ? `+${net.toLocaleString()} words` : `\u2212${Math.abs(net).toLocaleString()} words`;
}

/** The opening ritual's net change: a plain number, "+" before 0 and above. */
export function formatPlainNet(net: number): string {
  return net >= 0 ? `+${net}` : String(net);
}
