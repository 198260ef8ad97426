// The scenes' titles as the navigator reads them: through one subscription for the
// whole navigator rather than one per row, each of which would be asked again at
// every key press.
import { replacedKeys, type ProjectStoreState, type Scene } from "../../project";

/** Whether `titles`, which holds every title of `before`, holds every title of `after` too. */
function sameTitles(titles: ReadonlyMap<string, string>, before: ReadonlyMap<string, Scene>, after: ReadonlyMap<string, Scene>): boolean {
  // A key press replaces one scene of the map it came from: only the scenes replaced need a look.
  const changed = replacedKeys(before, after);
  if (changed !== undefined) return changed.every((id) => after.get(id)?.title === titles.get(id));
  if (titles.size !== after.size) return false;
  for (const [id, title] of titles) if (after.get(id)?.title !== title) return false;
  return true;
}

/**
 * A selector of every scene's title by id (undefined without a project). It gives
 * the Map it gave last until a title changes or a scene comes or goes, so that a key
 * press costs a look at the scenes replaced since, and no new Map. Each caller makes
 * its own.
 */
export function sceneTitlesSelector() {
  let titles: ReadonlyMap<string, string> | undefined;
  // The scenes `titles` was last found to match.
  let matched: ReadonlyMap<string, Scene> | undefined;
  return (state: Pick<ProjectStoreState, "graph">): ReadonlyMap<string, string> | undefined => {
    const scenes = state.graph?.scenes;
    if (scenes === undefined) titles = undefined;
    else if (titles === undefined || matched === undefined || !sameTitles(titles, matched, scenes)) {
      titles = new Map(Array.from(scenes, ([id, scene]) => [id, scene.title]));
    }
    matched = scenes;
    return titles;
  };
}
