// The page's side of the command bridge. The host puts its settings in
// window.__VELLUMWICK_HOST__ before this script runs:
//   { transport: "webkit" }                              the window's script-message bridge
//   { transport: "http", token: "...", fileBase: "..." } the loopback test host
// invoke(name, args) resolves with the command's JSON result and rejects with the
// bare error value (a string), never an Error object.
(function () {
  "use strict";
  const settings = window.__VELLUMWICK_HOST__ || {};
  const isBytes = (v) => v instanceof ArrayBuffer || ArrayBuffer.isView(v);

  function viaWebkit(name, args) {
    const handler = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.vellumwick;
    if (!handler) return Promise.reject("Command bridge is not available");
    const message = isBytes(args) ? { name, bytes: true } : { name, payload: args === undefined ? {} : args };
    return handler.postMessage(message).then((reply) => {
      if (reply && reply.ok) return reply.value;
      throw reply ? reply.value : "Command bridge gave no reply";
    });
  }

  async function viaHttp(name, args) {
    const bytes = isBytes(args);
    const response = await fetch("/ipc/" + encodeURIComponent(name), {
      method: "POST",
      headers: {
        "Content-Type": bytes ? "application/octet-stream" : "application/json",
        "X-Vellumwick-Token": settings.token || "",
      },
      body: bytes ? args : JSON.stringify(args === undefined ? {} : args),
    });
    const text = await response.text();
    let value;
    try {
      value = JSON.parse(text);
    } catch {
      value = text;
    }
    if (response.ok) return value;
    throw value;
  }

  const invoke = settings.transport === "http" ? viaHttp : viaWebkit;
  const fileBase = settings.fileBase || "asset://localhost/";

  Object.defineProperty(window, "__VELLUMWICK__", {
    value: Object.freeze({
      transport: settings.transport || "webkit",
      invoke,
      // The address under which the file protocol serves an absolute path.
      fileAddress: (path) => fileBase + encodeURIComponent(path),
    }),
    writable: false,
    configurable: false,
  });
})();
