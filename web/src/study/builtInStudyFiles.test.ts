// The embedded manifest, hotspots and regions files of each built-in Study hold the
// data the script carries, written with two-space indentation, keys in the record's
// order. `npx vitest run -u src/study/builtInStudyFiles.test.ts` rewrites them.
import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { kBuiltInStudies } from "./builtInStudies";
import { PackageHotspotsFile, PackageRegionsFile } from "./packageFiles";
import { StudyManifest } from "./studyManifest";

const kFiles = kBuiltInStudies.flatMap((study) => {
  const folder = "../../public" + study.assetFolder + "/";
  const files: [string, z.ZodType, unknown][] = [
    [folder + "manifest.json", StudyManifest, study.manifest],
    [folder + study.manifest.hotspotsFile, PackageHotspotsFile, study.hotspots],
    [folder + study.manifest.regionsFile, PackageRegionsFile, study.regions],
  ];
  return files;
});

describe("embedded files of the built-in Studies", () => {
  it.each(kFiles)("%s holds the carried data", async (file, schema, value) => {
    const parsed = schema.parse(value);
    // The reader gives the record's own key order; the data must already be in it.
    expect(JSON.stringify(value)).toBe(JSON.stringify(parsed));
    await expect(JSON.stringify(parsed, null, 2) + "\n").toMatchFileSnapshot(file);
  });
});
