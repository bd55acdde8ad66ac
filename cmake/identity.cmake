# The program's identity as the about box shows it. Neutral values: they name no real company.
target_compile_definitions(pelagon_core PUBLIC
  PELAGON_PART_NUMBER="100750"
  PELAGON_SUPPORT_ADDRESS="support@pelagon.example"
  PELAGON_WEB_ADDRESS="https://pelagon.example"
  PELAGON_COPYRIGHT="Copyright 2026 The Pelagon developers")
