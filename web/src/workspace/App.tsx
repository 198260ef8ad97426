// The front end's root component. For now it is the bare workspace shell; the
// library and the workspace views grow inside it.
import { kProductTitle } from "../app";

export function App() {
  return (
    <div className="app-shell">
      <h1>{kProductTitle}</h1>
    </div>
  );
}
