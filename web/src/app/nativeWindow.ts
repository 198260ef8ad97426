// The window "main", through the window plugin.
import { invoke } from "./invoke";

const kMainWindow = "main";

/** Switches the window into or out of full screen. Rejects with the plugin's text. */
export async function setFullscreen(value: boolean): Promise<void> {
  await invoke("plugin:window|set_fullscreen", { label: kMainWindow, value });
}

/** Whether the window is full screen. Rejects with the plugin's text. */
export async function isFullscreen(): Promise<boolean> {
  return (await invoke("plugin:window|is_fullscreen", { label: kMainWindow })) === true;
}

/** Closes the window, which ends the program. Rejects with the plugin's text. */
export async function closeWindow(): Promise<void> {
  await invoke("plugin:window|close", { label: kMainWindow });
}
