// The page's last start-up step: render the root component into the mount point.
import { StrictMode, type ComponentType } from "react";
import { createRoot, type Root } from "react-dom/client";

/**
 * Creates a rendering root on `container` and renders `Component`, without
 * properties, inside React's strict mode. The page mounts once per load.
 */
export function mountRoot(container: HTMLElement, Component: ComponentType): Root {
  const root = createRoot(container);
  root.render(
    <StrictMode>
      <Component />
    </StrictMode>,
  );
  return root;
}
