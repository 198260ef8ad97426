// The two built-in Studies, default first.
import type { BuiltInStudy } from "./builtInStudy";
import { kFennickCottage } from "./fennickCottage";
import { kMossgateStudy } from "./mossgateStudy";

export const kBuiltInStudies: readonly BuiltInStudy[] = [kFennickCottage, kMossgateStudy];
