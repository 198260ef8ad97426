// Stands where React's developer tools would, for test pages: React announces each
// commit to the hook it finds on the window as it loads (so this module must run
// before React's), and the hook notes which components rendered in it.
type Fiber = {
  type: unknown;
  flags: number;
  alternate: Fiber | null;
  child: Fiber | null;
  sibling: Fiber | null;
  memoizedProps: Record<string, unknown> | null;
};

/** A component that rendered in a commit: its name and its scene, when it has one. */
type Rendered = { name: string; sceneId?: string };

// React marks a fiber whose component ran in this render with this flag.
const kPerformedWork = 1;
const rendered: Rendered[] = [];

/** The components rendered since the last call, in commit order. */
export function takeRendered(): Rendered[] {
  return rendered.splice(0);
}

// Only a function's fiber is named: a memo with a comparison of its own keeps the memo
// object as its fiber's type and runs the function in a child fiber, which is named.
function componentName(type: unknown): string | undefined {
  return typeof type === "function" ? type.name : undefined;
}

/** Walks the parts of the tree a commit touched: a subtree React bailed out of keeps its old children. */
function collect(fiber: Fiber) {
  for (let child = fiber.child; child !== null; child = child.sibling) {
    const before = child.alternate;
    const name = componentName(child.type);
    if (name !== undefined && (before === null || (child.flags & kPerformedWork) !== 0)) {
      const sceneId = child.memoizedProps?.sceneId;
      rendered.push(typeof sceneId === "string" ? { name, sceneId } : { name });
    }
    if (before === null || child.child !== before.child) collect(child);
  }
}

(window as unknown as { __REACT_DEVTOOLS_GLOBAL_HOOK__: unknown }).__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
  supportsFiber: true,
  inject: () => 1,
  onCommitFiberRoot: (_id: number, root: { current: Fiber }) => collect(root.current),
  onCommitFiberUnmount: () => {},
  onPostCommitFiberRoot: () => {},
  checkDCE: () => {},
};
