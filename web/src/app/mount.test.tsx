import { act, useEffect } from "react";
import { afterEach, expect, it } from "vitest";
import type { Root } from "react-dom/client";
import { mountRoot } from "./index";

let root: Root | undefined;
afterEach(() => {
  act(() => root?.unmount());
  document.body.replaceChildren();
});

it("renders the component into the container inside strict mode", () => {
  const container = document.createElement("div");
  document.body.append(container);
  const effects: string[] = [];
  function Probe(props: object) {
    useEffect(() => {
      effects.push("mount");
      return () => void effects.push("unmount");
    }, []);
    return <p>props: {Object.keys(props).length}</p>;
  }
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
  act(() => {
    root = mountRoot(container, Probe);
  });
  expect(container.innerHTML).toBe("<p>props: 0</p>");
  // Strict mode mounts, unmounts and mounts again every effect in development.
  expect(effects).toEqual(["mount", "unmount", "mount"]);
});
