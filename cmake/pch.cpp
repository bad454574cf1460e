// Only here so the precompiled headers have a target that builds them.
