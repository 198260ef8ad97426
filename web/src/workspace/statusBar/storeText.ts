// Text that moves as the writer types, written into its element straight from the
// project store. Rendering it would cost a React commit at every new word, and with a
// long scene in the editor that commit took about 0.4 ms of the key's frame.
import { useCallback, type RefCallback } from "react";
import { useProjectStore, type ProjectStoreState } from "../../project";

/**
 * A ref that keeps its element's text equal to `text(read(state))` of the project
 * store's state, from the moment the element is attached, without rendering. The text
 * is made only when what `read` gives changes (by `Object.is`): most keys move no
 * figure. Give `read` and `text` one identity for as long as they mean the same: new
 * ones subscribe anew. With `status`, the text is also the element's `data-status`.
 */
export function useStoreText<T>(
  read: (state: ProjectStoreState) => T,
  text: (value: T) => string,
  status = false,
): RefCallback<HTMLElement> {
  return useCallback(
    (element: HTMLElement | null) => {
      if (element === null) return;
      // One text node whose data is replaced: a new node at each change cost the page
      // about 0.1 ms, the same data in place about a third of that.
      const node = document.createTextNode("");
      element.replaceChildren(node);
      let shown: { value: T } | undefined;
      const show = (state: ProjectStoreState) => {
        const value = read(state);
        if (shown !== undefined && Object.is(value, shown.value)) return;
        shown = { value };
        const written = text(value);
        node.data = written;
        if (status) element.dataset.status = written;
      };
      show(useProjectStore.getState());
      return useProjectStore.subscribe(show);
    },
    [read, text, status],
  );
}
