// The scenes' titles as the navigator reads them: through one subscription for the
// whole navigator rather than one per row, each of which would be asked again at
// every key press.
import type { ProjectStoreState, Scene } from "../../project";

/** Whether `titles` holds exactly the ids of `scenes`, each with its scene's title. */
function sameTitles(titles: ReadonlyMap<string, string>, scenes: ReadonlyMap<string, Scene>): boolean {
  if (titles.size !== scenes.size) return false;
  for (const [id, title] of titles) if (scenes.get(id)?.title !== title) return false;
  return true;
}

/**
 * A selector of every scene's title by id (undefined without a project). It gives
 * the Map it gave last until a title changes or a scene comes or goes, so that a key
 * press costs a look-up per scene and no new Map. Each caller makes its own.
 */
export function sceneTitlesSelector() {
  let titles: ReadonlyMap<string, string> | undefined;
  return (state: Pick<ProjectStoreState, "graph">): ReadonlyMap<string, string> | undefined => {
    const scenes = state.graph?.scenes;
    if (scenes === undefined) titles = undefined;
    else if (titles === undefined || !sameTitles(titles, scenes)) titles = new Map(Array.from(scenes, ([id, scene]) => [id, scene.title]));
    return titles;
  };
}
