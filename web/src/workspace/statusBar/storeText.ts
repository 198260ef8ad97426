// Text that moves as the writer types, written into its element straight from the
// project store. Rendering it would cost a React commit at every new word, and with a
// long scene in the editor that commit took about 0.4 ms of the key's frame.
import { useCallback, type RefCallback } from "react";
import { useProjectStore, type ProjectStoreState } from "../../project";

/**
 * A ref that keeps its element's text equal to `read` of the project store's state,
 * from the moment the element is attached, without rendering. Give `read` one identity
 * for as long as it reads the same thing: a new one subscribes anew. With `status`, the
 * text is also the element's `data-status`.
 */
export function useStoreText(read: (state: ProjectStoreState) => string, status = false): RefCallback<HTMLElement> {
  return useCallback(
    (element: HTMLElement | null) => {
      if (element === null) return;
      let shown: string | undefined;
      const show = (state: ProjectStoreState) => {
        const text = read(state);
        if (text === shown) return;
        shown = text;
        element.textContent = text;
        if (status) element.dataset.status = text;
      };
      show(useProjectStore.getState());
      return useProjectStore.subscribe(show);
    },
    [read, status],
  );
}
