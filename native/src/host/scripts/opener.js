// The opener's link handler: a primary-button click on a link that opens a new
// window (target "_blank") or is clicked with Ctrl or Shift, to an http, https,
// mailto or tel address, goes to the system's handler instead of the web view.
(function () {
  "use strict";
  const schemes = new Set(["http:", "https:", "mailto:", "tel:"]);
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const path = typeof event.composedPath === "function" ? event.composedPath() : [];
    const link = path.find((node) => node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement) ||
      (event.target instanceof Element ? event.target.closest("a,area") : null);
    if (!link || !link.href) return;
    if (!(link.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(link.href);
    } catch {
      return;
    }
    if (!schemes.has(url.protocol)) return;
    event.preventDefault();
    window.__VELLUMWICK__.invoke("plugin:opener|open_url", { url: link.href }).catch(() => {});
  });
})();
