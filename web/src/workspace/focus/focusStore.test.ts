import { afterEach, describe, expect, it } from "vitest";
import { useFocusStore } from "./focusStore";
import { defaultWritingPreferences } from "./writingPreferences";

const kKey = "vellumwick-writing-preferences";

afterEach(() => {
  useFocusStore.setState({ preferences: defaultWritingPreferences() });
  localStorage.clear();
});

describe("updatePreferences", () => {
  it("keeps the record as it is for a patch that changes nothing, and stores a real change whole", () => {
    const before = useFocusStore.getState().preferences;
    useFocusStore.getState().updatePreferences({ soundscapeId: before.soundscapeId, ambientSound: before.ambientSound });
    expect(useFocusStore.getState().preferences).toBe(before);
    expect(localStorage.getItem(kKey)).toBeNull();

    useFocusStore.getState().updatePreferences({ soundscapeId: before.soundscapeId, ambientSound: !before.ambientSound });
    const after = useFocusStore.getState().preferences;
    expect(after).toEqual({ ...before, ambientSound: !before.ambientSound });
    expect(JSON.parse(localStorage.getItem(kKey)!)).toEqual(after);
  });
});
