// The door of writing sessions and their rituals.
export { WritingSessionRituals } from "./WritingSessionRituals";
export { beginWritingSession, closeProject, endWritingSession } from "./sessionActions";
export { useWritingSessionStore } from "./sessionStore";
export { formatSessionDuration } from "./sessionDuration";
export { startWritingSession, summarizeWritingSession } from "./writingSession";
export type { WritingSessionTracker } from "./writingSession";
