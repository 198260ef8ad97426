// What stored documents may carry into the page: documents come from anyone, so
// link addresses and font values reach the page only in their plain forms.

const kAllowedLinkSchemes = new Set(["http:", "https:", "mailto:", "tel:"]);

/** Whether `href` is an absolute http, https, mailto or tel address. */
export function isSafeLinkHref(href: unknown): boolean {
  if (typeof href !== "string") return false;
  let url: URL;
  try {
    url = new URL(href.trim());
  } catch {
    return false;
  }
  return kAllowedLinkSchemes.has(url.protocol);
}

/** Whether `family` is a plain font family name: letters, digits, spaces, "-" and "_". */
export function isPlainFontFamily(family: unknown): family is string {
  return typeof family === "string" && /^[\p{L}\p{N}][\p{L}\p{N} _-]{0,99}$/u.test(family);
}

/** Whether `size` is a pixel size such as "16px" or "12.5px". */
export function isPlainFontSize(size: unknown): size is string {
  return typeof size === "string" && /^\d{1,4}(?:\.\d{1,3})?px$/.test(size);
}
