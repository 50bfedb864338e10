// Generated once from the text list of the user interface; edit the texts here directly.

#include "src/gui/text/text_table.h"

namespace vantrell::gui::text::detail {

constinit const std::array<std::string_view, kTextKeyCount> kEnglish = {
    "Settings",  // SettingsTitle
    "Advanced",  // SettingsTabAdvanced
    "Connections",  // SettingsTabConnections
    "Proxy",  // SettingsTabProxy
    "Order Book",  // SettingsTabOrderBook
    "Print",  // SettingsTabPrint
    "Cluster",  // SettingsTabCluster
    "Chart",  // SettingsTabChart
    "Hotkeys",  // SettingsTabHotkeys
    "Themes",  // SettingsTabThemes
    "Interface",  // SettingsTabInterface
    "Sounds",  // SettingsTabSounds
    "Trading",  // SettingsTabTrading
    "Prints",  // SettingsTabPrints
    "Referral",  // SettingsTabReferral
    "Functions",  // SettingsTabFunctions
    "Referral program",  // ReferralProgram
    "Register on an exchange through our referral links to get a fee discount and support the terminal's development. The links open in your browser.",  // ReferralHint
    "Spot",  // ReferralSpot
    "Futures",  // ReferralFutures
    "Failed to open the browser",  // BrowserOpenFailed
    "Cloud",  // CloudSection
    "Terminal link",  // CloudTerminalLink
    "Enter the one-time code from your cloud dashboard — after that auto order panels can be sent to the cloud.",  // CloudLinkHint
    "Link code",  // CloudLinkCode
    "Link",  // CloudLink
    "Linked",  // CloudLinked
    "Unlink",  // CloudUnlink
    "Terminal linked",  // CloudTerminalLinked
    "Terminal unlinked",  // CloudTerminalUnlinked
    "Could not identify the device",  // CloudDeviceUnknown
    "Link the terminal in Settings → Cloud",  // CloudLinkFirst
    "Sent",  // CloudSent
    "Exchange keys",  // CloudExchangeKeys
    "Keys are sent to the cloud automatically — on linking and on every change to the connection list. The button below only repeats it by hand.",  // CloudKeysAutoHint
    "Connections for the cloud:",  // CloudConnectionsForCloud
    "In cloud",  // CloudInCloudLabel
    "Refresh",  // CloudRefresh
    "Send keys now",  // CloudSendKeysNow
    "Remove keys from the cloud",  // CloudRemoveKeys
    "Keys sent",  // CloudKeysSent
    "Keys removed from the cloud",  // CloudKeysRemoved
    "— the cloud does not trade these, their keys stay here",  // CloudNotTradedSuffix
    "The cloud trades none of your connections — nothing to send",  // CloudNothingToSend
    "Stop everything in the cloud",  // CloudStopEverything
    "Stop every auto order running in the cloud?",  // CloudConfirmStop
    "Cancel",  // CloudCancel
    "Stop requested for every cloud order",  // CloudStopRequestedAll
    "Cloud panels",  // CloudTitle
    "stopped",  // CloudStateStopped
    "starting",  // CloudStateStarting
    "running",  // CloudStateRunning
    "error",  // CloudStateError
    "document deleted in the cloud",  // CloudDocumentDeleted
    "— no keys in the cloud. Tick “Cloud” on those connections and send the keys (Settings → Cloud).",  // CloudNoKeysSuffix
    "Stop it in the cloud first",  // CloudStopFirst
    "Still running in the cloud — stop it first",  // CloudStillRunning
    "The cloud did not confirm the stop — the panel stays in the cloud, try again",  // CloudStopNotConfirmed
    "The document was changed in the cloud — take it back to see the edits",  // CloudDocumentChanged
    "Settings updated from the site",  // CloudSettingsUpdated
    "Could not pull the settings — send the panel again or take it back later",  // CloudPullFailed
    "symbol changed on the site — order books of the link group stayed on the old one",  // CloudSymbolChangedSuffix
    "Could not apply the symbol:",  // CloudSymbolApplyFailed
    "The cloud document belongs to another market — settings not applied",  // CloudOtherMarket
    "Handed over to the cloud",  // CloudHandedOver
    "Taken back from the cloud",  // CloudTakenBack
    "Stop requested",  // CloudStopRequested
    "Add connection",  // ConnectionsAdd
    "Current connections",  // ConnectionsCurrent
    "Connections",  // ConnectionsTitle
    "Proxy",  // ConnectionsProxy
    "Lighter needs an API key index and a private API key. Create them on the Lighter site under API keys, then paste the account index, the key index and the private key here. Orders are signed locally by the signer library.",  // ConnectionsLighterHint
    "The Lighter signer library is not installed — orders cannot be signed until it is downloaded.",  // ConnectionsSignerMissing
    "Download signer",  // ConnectionsDownloadSigner
    "Downloading…",  // ConnectionsDownloading
    "If the direct connection is blocked, the terminal will try your proxies automatically. This may take up to a minute — keep this window open, one click is enough.",  // ConnectionsProxyFallbackHint
    "This exchange accepts connections only from certain regions. Add a proxy located in Tokyo (or another allowed region) and pick it for this connection.",  // ConnectionsTokyoProxyHint
    "Polymarket trades through your wallet: paste the private key of the wallet and, if you log in by e-mail, the address of your Polymarket proxy wallet. API credentials are derived from the key automatically.",  // ConnectionsPolymarketHint
    "EdgeX needs the account ID and the StarkEx private key. Find both on the EdgeX site under Account → API Management.",  // ConnectionsEdgexHint
    "How to connect Xpbee:\n1. Log in to the Xpbee site and open Account → API Management.\n2. Create a new API key; allow reading and trading, do not allow withdrawals.\n3. If the exchange asks for an IP list, add the address of this computer or of your proxy.\n4. Copy the API key and the secret into the fields above; the secret is shown only once.\n5. Pick the market (spot or futures) and press Add.\nThe keys are stored in the system keychain and never leave this computer unless you send them to the cloud yourself.",  // ConnectionsXpbeeHint
    "Open cTrader dashboard",  // ConnectionsOpenCtraderDashboard
    "Click \"Connect via OAuth\" to load accounts, or paste an Access Token above and click \"Load accounts\".",  // ConnectionsOauthHint
    "Alor needs a refresh token. Create it on the Alor developer portal (Tokens section) and paste it here together with your portfolio number.",  // ConnectionsAlorHint
    "Open Alor portal",  // ConnectionsOpenAlorPortal
    "Language",  // GeneralLanguage
    "Time",  // GeneralTime
    "Screen",  // GeneralScreen
    "Refresh rate",  // GeneralRefreshRate
    "Time zone",  // GeneralTimeZone
    "Show",  // GeneralShow
    "Alarm",  // GeneralAlarm
    "Timeframe alarm",  // GeneralTimeframeAlarm
    "15 min",  // GeneralAlarm15m
    "30 min",  // GeneralAlarm30m
    "1 hour",  // GeneralAlarm1h
    "4 hours",  // GeneralAlarm4h
    "Compact account labels",  // GeneralCompactAccountLabels
    "Account label length",  // GeneralAccountLabelLength
    "Compact prices in tables",  // GeneralCompactTablePrices
    "Compact volumes in tables",  // GeneralCompactTableVolumes
    "Date",  // TableDate
    "Time",  // TableTime
    "Exchange",  // TableExchange
    "Connection",  // TableConnection
    "Symbol",  // TableSymbol
    "Direction",  // TableDirection
    "Price",  // TablePrice
    "Quantity",  // TableQuantity
    "Side",  // TableSide
    "Avg price",  // TableAvgPrice
    "Vol, $",  // TableVolUsd
    "Fee",  // TableFee
    "Funding",  // TableFunding
    "Profit, %",  // TablePercent
    "Type",  // TableType
    "Asset",  // TableAsset
    "Show other coins",  // TableShowOtherCoins
    "Hide balances below",  // TableHideBalancesBelow
    "Amount",  // TableAmount
    "Balance",  // TableBalance
    "Available",  // TableAvailable
    "In position",  // TableInPosition
    "Orders",  // TableOrders
    "Grouping",  // TableGrouping
    "Filters",  // TableFilters
    "Visibility",  // TableVisibility
    "Group by",  // TableGroupBy
    "Compact symbols",  // TableCompactSymbols
    "Compact prices",  // TableCompactPrices
    "Compact volumes",  // TableCompactVolumes
    "Merge trades by order",  // TableMergeByOrder
    "Hide coins below",  // TableHideCoinsBelow
    "Send error reports",  // ErrorReportsSend
    "Anonymous crash and error reports help us fix bugs faster. Secrets (keys, balances) are stripped out; no personal data is sent.",  // ErrorReportsHint
    "Clock font",  // InterfaceClockFont
    "Clock",  // InterfaceClock
    "Subsecond digits (0=off, 1=.S, 2=.SS, 3=.SSS)",  // InterfaceSubsecondDigits
    "Scale",  // InterfaceScale
    "Interface scale",  // InterfaceUiScale
    "Order book font",  // InterfaceBookFont
    "Tab labels",  // InterfaceTabLabels
    "Chart scale",  // InterfaceChartScale
    "Working volumes panel",  // InterfaceWorkingVolumesPanel
    "Compression index",  // InterfaceCompressionIndex
    "Market data",  // InterfaceMarketData
    "Position info",  // InterfacePositionInfo
    "Limit orders total",  // InterfaceLimitOrdersTotal
    "Cluster font",  // InterfaceClusterFont
    "Export and import",  // BackupTitle
    "Export packs your config, hotkeys and theme into one YAML file you can ",  // BackupExportHintStart
    "share or back up. API keys and price alerts are NOT included.",  // BackupExportHintEnd
    "Import REPLACES your current config, hotkeys and theme. Restart may be required.",  // BackupImportHint
    "Export settings",  // BackupExportSettings
    "Import settings",  // BackupImportSettings
    "Refresh tickers",  // MarketsRefreshTickers
    "Ticker search",  // MarketsTickerSearch
    "Connection",  // MarketsConnection
    "What to export",  // BackupWhatToExport
    "Connections",  // BackupConnections
    "Settings",  // BackupSettings
    "Themes",  // BackupThemes
    "Screener",  // BackupScreener
    "Export selected",  // BackupExportSelected
    "Preset",  // BackupPreset
    "Preset by the Vantrell team",  // BackupPresetAuthor
    "Before applying a preset, export your own settings above — you'll be able to roll back via import.",  // BackupPresetHint
    "What to apply",  // BackupWhatToApply
    "Tabs and windows",  // BackupTabsWindows
    "Apply selected",  // BackupApplySelected
    "Display",  // SectionDisplay
    "Additional info",  // SectionAdditionalInfo
    "Behavior",  // SectionBehavior
    "Unique functions",  // FunctionsUnique
    "SML — Smart Level",  // FunctionsSmartLevel
    "Local API",  // LocalApiTitle
    "Local API server",  // LocalApiServer
    "External screeners and your own scripts can switch the order-book symbol with a GET request to the loopback address 127.0.0.1. The server is reachable only from this computer.",  // LocalApiHint
    "Port",  // LocalApiPort
    "Status",  // LocalApiStatus
    "Off",  // LocalApiOff
    "Starting…",  // LocalApiStarting
    "Listening on",  // LocalApiListening
    "Failed to start on port",  // LocalApiStartFailed
    "Open ticker in",  // LocalApiOpenTickerIn
    "Ask every time",  // LocalApiAskEveryTime
    "New tab",  // LocalApiNewTab
    "Link group",  // LocalApiLink
    "Example:",  // LocalApiExample
    "Open ticker",  // LocalApiOpenTicker
    "Remember my choice",  // LocalApiRememberMyChoice
    "No linked panes yet — pick a link on a pane to switch tickers in place.",  // LocalApiNoLinkedPanes
    "exchange is not connected",  // LocalApiNotConnected
    "ticker not found",  // LocalApiTickerNotFound
    "port is busy or unavailable",  // LocalApiPortBusy
    "use a port of 1024 or higher",  // LocalApiPortTooLow
    "%",  // SmlPercent
    "SML is a level placed on a ladder row by hotkey; the arrow picks the side (up — buy, down — sell). The level remembers the volume resting at that price and, once only a set % of it is left, sends a market order and removes itself. After a restart the level re-arms from the current volume. The trigger % and the order volume are set in the SML widget in the ladder.",  // SmlHint
    "Volume",  // SmlVolume
    "SL, %",  // SmlStopLossPercent
    "SML stop-loss placed",  // SmlStopLossPlaced
    "SML: stop-loss not placed",  // SmlStopLossNotPlaced
    "Auto stop-loss is not available on this exchange",  // SmlAutoStopUnavailable
    "LONG",  // SmlLong
    "SHORT",  // SmlShort
    "SML fired",  // SmlFired
    "Buy sent",  // SmlBuySent
    "Sell sent",  // SmlSellSent
    "SML: order not sent",  // SmlOrderNotSent
    "Stop would trigger immediately — price is already past the trigger",  // OrderErrorWouldTrigger
    "Insufficient balance / margin for this order",  // OrderErrorInsufficientBalance
    "Order not found on the exchange — already filled or canceled",  // OrderErrorNotFound
    "Order value is below the exchange minimum",  // OrderErrorBelowMinimum
    "Reduce-only rejected — the order would increase the position",  // OrderErrorReduceOnly
    "Price or quantity doesn't match the symbol's step",  // OrderErrorStep
    "Price is outside the allowed range for this symbol",  // OrderErrorPriceRange
    "Exchange rate limit — slow down, retry in a moment",  // OrderErrorRateLimit
    "Authorization failed — check API key, secret and permissions",  // OrderErrorAuthorization
    "Clock out of sync with the exchange — check system time",  // OrderErrorClock
    "Such a stop order already exists",  // OrderErrorStopExists
    "Account is in hedge mode — switch it to one-way on the exchange (no open positions or orders)",  // OrderErrorHedgeMode
    "Network error — the exchange is unreachable",  // OrderErrorNetwork
    "Exchange rejected the request — region restricted or access blocked",  // OrderErrorRegion
    "Volume scale",  // PaneSettingVolumeScale
    "Units",  // PaneSettingUnits
    "Filters",  // PaneSettingFilters
    "Large print",  // PaneSettingLargePrint
    "Data",  // PaneSettingData
    "Imbalance",  // PaneSettingImbalance
    "Appearance",  // PaneSettingAppearance
    "Sizes",  // PaneSettingSizes
    "Font sizes",  // PaneSettingFontSizes
    "Interface",  // PaneSettingInterfaceGroup
    "Compactness",  // PaneSettingCompactness
    "Size",  // PaneSettingSizeLabel
    "Privacy",  // PaneSettingPrivacy
    "Depth",  // PaneSettingDepth
    "Scroll step",  // PaneSettingScrollStep
    "Auto-center threshold",  // PaneSettingAutoCenterThreshold
    "Values in",  // PaneSettingValuesIn
    "Prints values in",  // PaneSettingPrintsValuesIn
    "Prints history",  // PaneSettingPrintsHistory
    "Hide prints below",  // PaneSettingHidePrintsBelow
    "Keep gaps of hidden prints",  // PaneSettingHidePrintsKeepGaps
    "Hide print sum below",  // PaneSettingHidePrintSumBelow
    "Aggregate prints",  // PaneSettingAggregatePrints
    "Order values in",  // PaneSettingOrderValuesIn
    "Position values in",  // PaneSettingPositionValuesIn
    "Volume column width",  // PaneSettingVolumeColumnWidth
    "Width right of price",  // PaneSettingRightOfPriceWidth
    "Volume fill mode",  // PaneSettingVolumeFillMode
    "Volume fill",  // PaneSettingVolumeFill
    " (manual)",  // PaneSettingManualSuffix
    "Large volume 1",  // PaneSettingLargeVolume1
    "Large volume 2",  // PaneSettingLargeVolume2
    "Large-volume sound range, %",  // PaneSettingLvSoundLimit
    "Compact Prices (0.000014 → (4)14)",  // PaneSettingCompactPrices
    "Cancel button position",  // PaneSettingCancelButtonPosition
    "Left",  // PaneSettingLeft
    "Right",  // PaneSettingRight
    "Decimal places",  // PaneSettingDecimalPlaces
    "Intermediate levels multiplier",  // PaneSettingIntermediateLevelsMultiplier
    "Main levels multiplier",  // PaneSettingMainLevelsMultiplier
    "Bold main levels",  // PaneSettingBoldMainLevels
    "Funding",  // PaneSettingFunding
    "Print icon",  // PaneSettingPrintIcon
    "Print font",  // PaneSettingPrintFont
    "Large print icon",  // PaneSettingLargePrintIcon
    "Print decimals",  // PaneSettingPrintDecimals
    "Compact Volumes (1K, 1M, 1B)",  // PaneSettingCompactVolumes
    "Volume ruler",  // PaneSettingVolumeRuler
    "Dynamic price rescale (scale ≥ 10)",  // PaneSettingDynamicRescale
    "Arbitrage binding",  // PaneSettingArbitrageBinding
    "SML",  // PaneSettingSml
    "Auto stop-loss",  // PaneSettingAutoStopLoss
    "After an SML entry fills, a stop-market order is placed at the % below/above the entry set in the \"SL, %\" field of the SML widget in the ladder. Futures only, on exchanges that support conditional orders. An empty \"SL, %\" disables it for that ladder.",  // PaneSettingAutoStopHint
    "Order type",  // PaneSettingOrderType
    "Limit",  // PaneSettingLimit
    "Market",  // PaneSettingMarket
    "Volume bar percentile",  // PaneSettingVolumeBarPercentile
    "Sound alert",  // PaneSettingSoundAlert
    "Big print sound",  // PaneSettingBigPrintSound
    "Large print volume sound",  // PaneSettingLargePrintVolumeSound
    "Show connection label (first 3 chars)",  // PaneSettingConnectionLabel
    "Enable SL / TP / trailing",  // PaneSettingEnableSlTpTrailing
    "SL / TP exit volume",  // PaneSettingSlTpExitVolume
    "SL / TP distance",  // PaneSettingSlTpDistance
    "Limit order position",  // PaneSettingLimitOrderPosition
    "Center",  // PaneSettingCenter
    "Right",  // PaneSettingRightSide
    "Volumes",  // PaneSettingVolumes
    "Default",  // PaneSettingDefault
    "Working volume",  // PaneSettingWorkingVolume
    "Levels",  // PaneSettingLevelsLabel
    "Default timeframe",  // PaneSettingDefaultTimeframe
    "Top padding",  // PaneSettingTopPadding
    "Bottom padding",  // PaneSettingBottomPadding
    "Volume tooltip on hover",  // PaneSettingVolumeHoverTooltip
    "My trades on chart",  // PaneSettingMyTradesOnChart
    "Last trades to show",  // PaneSettingLastTradesToShow
    "Show position",  // PaneSettingShowPosition
    "The number of price rows the book draws in total, split evenly above and below the mid price. Raise it if the ladder leaves empty rows at the top and bottom of a tall screen. Recommended: 100.",  // PaneSettingHintDepth
    "How many price rows one wheel step scrolls the book.",  // PaneSettingHintScrollStep
    "When price gets within this many levels of the window edge, the book auto-recenters on the current price.",  // PaneSettingHintAutoCenter
    "At a scale of 10 or more, prices are regrouped as you zoom so the ladder keeps round price steps.",  // PaneSettingHintDynamicRescale
    "Auto — the volume bar scales to visible levels (see percentile). Manual — 100% is the value you enter.",  // PaneSettingHintVolumeFillMode
    "Which volume counts as a full bar: 0.99 = the 99th percentile of visible volumes, so one whale order won't skew the scale.",  // PaneSettingHintPercentile
    "Levels with volume ≥ this value are highlighted with the large-volume colour. 0 — off.",  // PaneSettingHintLargeVolume
    "Large-volume sound plays only for levels within this % of the current price; farther levels stay highlighted but silent. 0 — no limit.",  // PaneSettingHintLvSoundLimit
    "Links several order books into a group (1-9) for spread/arbitrage trading. Each book gets a widget: group number and polarity arrow (up/down). When your limit order FILLS on one book of the group, the neighbours instantly fire market orders with their working volume: same arrow as the source — same side, opposite arrow — opposite side. Alt+click on the ladder places a limit order and flattens neighbours' positions by market (exit). Alt+click on the arrow sets the direction for the whole group, Alt+right-click removes the binding from all books. This toggle only shows/hides the widget in the book header.",  // PaneSettingHintArbitrageBinding
    "Currency for the ladder volumes: Base — coin, Quote — money.",  // PaneSettingHintValuesIn
    "Currency for the volume of your orders in the ladder: Base — coin, Quote — money.",  // PaneSettingHintOrderValuesIn
    "Currency for the position size: Base — coin, Quote — money.",  // PaneSettingHintPositionValuesIn
    "Shows a ruler with cumulative volume from the best price to the hovered level.",  // PaneSettingHintVolumeRuler
    "Shows the funding rate and the time to the next funding in the book header.",  // PaneSettingHintFunding
    "Hides small prints but keeps a half-size empty gap in their place, so the tape doesn't jump.",  // PaneSettingHintKeepGaps
    "Prints cheaper than this amount are shown without the value label, as a half-size circle.",  // PaneSettingHintPrintSum
    "Prints at the same price within this interval are merged into one.",  // PaneSettingHintAggregate
    "Shape used to draw prints on the tape.",  // PaneSettingHintPrintIcon
    "Font size of the value labels on prints.",  // PaneSettingHintPrintFont
    "A print of this value or larger is highlighted and plays a sound.",  // PaneSettingHintLargePrint
    "How many times one side's volume must exceed the other to mark an imbalance.",  // PaneSettingHintImbalance
    "An imbalance is marked only when the larger side's volume is at least this value.",  // PaneSettingHintImbalanceMinVolume
    "How many imbalances in a row at neighbouring prices count as a stacked imbalance.",  // PaneSettingHintStackedImbalance
    "How many past bars the cluster keeps and draws.",  // PaneSettingHintHistoryBars
    "Cells with volume below this hide their numbers; the fill stays. 0 — show everything.",  // PaneSettingHintHideVolume
    "Allowed range:",  // PaneSettingAllowedRange
    "Common",  // HotkeysCommon
    "Trading",  // HotkeysTrading
    "Scaling",  // HotkeysScaling
    "Levels",  // HotkeysLevels
    "Tab",  // HotkeysTab
    "Pane",  // HotkeysPane
    "Chart",  // HotkeysChart
    "Market order",  // HotkeysMarketOrder
    "Limit order",  // HotkeysLimitOrder
    "Stop orders",  // HotkeysStopOrders
    "All windows",  // HotkeysAllWindows
    "Additional functions",  // HotkeysAdditionalFunctions
    "Buy",  // HotkeysBuy
    "Sell",  // HotkeysSell
    "Left click",  // HotkeysLeftClick
    "Right click",  // HotkeysRightClick
    "None",  // HotkeysNone
    "Already in use",  // HotkeysInUse
    "Palette drives every color; component fields below are derived from it. Editing a component overrides it — ↺ returns the derived value. Hex: #RRGGBB or #RRGGBBAA.",  // ThemeEditorHint
    "Save theme",  // ThemeEditorSaveTheme
    "Reset to saved",  // ThemeEditorResetSaved
    "Search fields",  // ThemeEditorSearchFields
    "Palette",  // ThemeEditorPalette
    "Components",  // ThemeEditorComponents
    "overridden",  // ThemeEditorOverridden
    "Reset to derived value",  // ThemeEditorResetDerived
    "Surfaces",  // PaletteGroupSurfaces
    "Borders",  // PaletteGroupBorders
    "Text",  // PaletteGroupText
    "Accent",  // PaletteGroupAccent
    "Status",  // PaletteGroupStatus
    "Market",  // PaletteGroupMarket
    "Window background",  // PaletteWindowBackground
    "Main window background, title bar, welcome screen",  // PaletteWindowBackgroundHint
    "Pane background",  // PalettePaneBackground
    "Background of panes: order book, chart, tables",  // PalettePaneBackgroundHint
    "Raised surfaces",  // PaletteRaisedSurfaces
    "Menus, pop-ups, cards and headers",  // PaletteRaisedSurfacesHint
    "Input background",  // PaletteInputBackground
    "Text fields, pick lists and checkboxes",  // PaletteInputBackgroundHint
    "Hover highlight",  // PaletteHoverHighlight
    "Rows and buttons under the mouse",  // PaletteHoverHighlightHint
    "Scrim",  // PaletteScrim
    "Dimming behind modal dialogs",  // PaletteScrimHint
    "Borders",  // PaletteBorders
    "Pane borders, separators and dividers",  // PaletteBordersHint
    "Input borders",  // PaletteInputBorders
    "Outline of text fields and pick lists",  // PaletteInputBordersHint
    "Focus",  // PaletteFocus
    "Focus ring of the active field and pane",  // PaletteFocusHint
    "Primary text",  // PalettePrimaryText
    "Main labels and values",  // PalettePrimaryTextHint
    "Secondary text",  // PaletteSecondaryText
    "Column titles and secondary labels",  // PaletteSecondaryTextHint
    "Muted text",  // PaletteMutedText
    "Hints, placeholders and captions",  // PaletteMutedTextHint
    "Disabled text",  // PaletteDisabledText
    "Labels of disabled controls",  // PaletteDisabledTextHint
    "Text on accent",  // PaletteTextAccent
    "Text on accent-coloured buttons and chips",  // PaletteTextAccentHint
    "Text on plates",  // PaletteTextPlates
    "Text on price labels and coloured plates",  // PaletteTextPlatesHint
    "Accent",  // PaletteAccent
    "Primary buttons, active tabs, selection",  // PaletteAccentHint
    "Accent hover",  // PaletteAccentHover
    "Accent elements under the mouse",  // PaletteAccentHoverHint
    "Muted accent",  // PaletteAccentMuted
    "Soft accent backgrounds and highlights",  // PaletteAccentMutedHint
    "Success",  // PaletteSuccess
    "Success messages and connected states",  // PaletteSuccessHint
    "Warning",  // PaletteWarning
    "Warnings and pending states",  // PaletteWarningHint
    "Danger",  // PaletteDanger
    "Errors, destructive buttons, disconnects",  // PaletteDangerHint
    "Info",  // PaletteInfo
    "Informational messages and badges",  // PaletteInfoHint
    "Long / Bid / Up",  // PaletteLongBidUp
    "Bids, buys, long positions, rising candles",  // PaletteLongBidUpHint
    "Short / Ask / Down",  // PaletteShortAskDown
    "Asks, sells, short positions, falling candles",  // PaletteShortAskDownHint
    "Neutral",  // PaletteNeutral
    "Zero PnL, neutral table cells",  // PaletteNeutralHint
    "Order book colors",  // ThemeComponentBookColors
    "Chart colors",  // ThemeComponentChartColors
    "Prints colors",  // ThemeComponentPrintsColors
    "Cluster colors",  // ThemeComponentClusterColors
    "Primary button",  // ThemeComponentPrimaryButton
    "Secondary button",  // ThemeComponentSecondaryButton
    "Danger button",  // ThemeComponentDangerButton
    "Buy button",  // ThemeComponentBuyButton
    "Sell button",  // ThemeComponentSellButton
    "Tabs",  // ThemeComponentTabs
    "Icon buttons",  // ThemeComponentIconButtons
    "Text inputs",  // ThemeComponentTextInputs
    "Checkbox",  // ThemeComponentCheckbox
    "Toggler",  // ThemeComponentToggler
    "Pick list field",  // ThemeComponentPickListField
    "Pick list menu",  // ThemeComponentPickListMenu
    "Secondary pick list field",  // ThemeComponentSecondaryPickListField
    "Secondary pick list menu",  // ThemeComponentSecondaryPickListMenu
    "Scrollbar",  // ThemeComponentScrollbar
    "Progress bar",  // ThemeComponentProgressBar
    "Modals",  // ThemeComponentModals
    "Tooltips",  // ThemeComponentTooltips
    "Context menu",  // ThemeComponentContextMenu
    "Pane splitters",  // ThemeComponentPaneSplitters
    "Welcome screen",  // ThemeComponentWelcomeScreen
    "Header",  // ThemeComponentHeader
    "Header: connection",  // ThemeComponentHeaderConnection
    "Header: lock",  // ThemeComponentHeaderLock
    "Header: tabs",  // ThemeComponentHeaderTabs
    "Panes",  // ThemeComponentPanes
    "Panes: loading",  // ThemeComponentPanesLoading
    "Position",  // ThemeComponentPosition
    "Chart volume",  // ThemeComponentChartVolume
    "Tables",  // ThemeComponentTables
    "Settings",  // ThemeComponentSettings
    "Toasts",  // ThemeComponentToasts
    "Market chips",  // ThemeComponentMarketChips
    "Bid",  // ThemeColorBid
    "Ask",  // ThemeColorAsk
    "Best bid",  // ThemeColorBestBid
    "Best ask",  // ThemeColorBestAsk
    "Volume bar: bid",  // ThemeColorVolumeBarBid
    "Volume bar: ask",  // ThemeColorVolumeBarAsk
    "Positive PnL",  // ThemeColorPositivePnl
    "Negative PnL",  // ThemeColorNegativePnl
    "Limit buy",  // ThemeColorLimitBuy
    "Limit sell",  // ThemeColorLimitSell
    "Stop Loss",  // ThemeColorStopLoss
    "Take Profit",  // ThemeColorTakeProfit
    "Trailing Stop",  // ThemeColorTrailingStop
    "Horizontal level",  // ThemeColorHorizontalLevel
    "Signal level",  // ThemeColorSignalLevel
    "Smart level",  // ThemeColorSmartLevel
    "SML level",  // ThemeColorSmlLevel
    "Grid: intermediate level",  // ThemeColorGridIntermediateLevel
    "Grid: main level",  // ThemeColorGridMainLevel
    "Large volume 1",  // ThemeColorLargeVolume1
    "Large volume 2",  // ThemeColorLargeVolume2
    "Empty price",  // ThemeColorEmptyPrice
    "Pane focus glow",  // ThemeColorPaneFocusGlow
    "Prints line",  // ThemeColorPrintsLine
    "Axis",  // ThemeColorAxis
    "Text",  // ThemeColorText
    "Text highlight",  // ThemeColorTextHighlight
    "Price label text",  // ThemeColorPriceLabelText
    "Crosshair line",  // ThemeColorCrosshairLine
    "Crosshair text",  // ThemeColorCrosshairText
    "Crosshair background",  // ThemeColorCrosshairBackground
    "Volume: growing",  // ThemeColorVolumeGrowing
    "Volume: falling",  // ThemeColorVolumeFalling
    "Background",  // ThemeFieldBackground
    "Border",  // ThemeFieldBorder
    "Success",  // ThemeFieldSuccess
    "Error",  // ThemeFieldError
    "Hovered background",  // ThemeFieldHoveredBackground
    "Hovered text",  // ThemeFieldHoveredText
    "Pressed background",  // ThemeFieldPressedBackground
    "Disabled background",  // ThemeFieldDisabledBackground
    "Disabled text",  // ThemeFieldDisabledText
    "Active background",  // ThemeFieldActiveBackground
    "Active text",  // ThemeFieldActiveText
    "Active hovered background",  // ThemeFieldActiveHoveredBackground
    "Inactive background",  // ThemeFieldInactiveBackground
    "Inactive text",  // ThemeFieldInactiveText
    "Icon",  // ThemeFieldIcon
    "Icon hover",  // ThemeFieldIconHover
    "Placeholder",  // ThemeFieldPlaceholder
    "Text selection",  // ThemeFieldTextSelection
    "Checkmark icon",  // ThemeFieldIconCheckmark
    "Background on",  // ThemeFieldBackgroundOn
    "Background off",  // ThemeFieldBackgroundOff
    "Knob on",  // ThemeFieldKnobOn
    "Knob off",  // ThemeFieldKnobOff
    "Default text",  // ThemeFieldDefaultText
    "Handle",  // ThemeFieldHandle
    "Selected text",  // ThemeFieldSelectedText
    "Selected background",  // ThemeFieldSelectedBackground
    "Track",  // ThemeFieldTrack
    "Scroller",  // ThemeFieldScroller
    "Scrollbar hover",  // ThemeFieldScrollbarHover
    "Scrollbar while dragging",  // ThemeFieldScrollbarWhileDragging
    "Bar",  // ThemeFieldBar
    "Drop region background",  // ThemeFieldDropRegionBackground
    "Drop region border",  // ThemeFieldDropRegionBorder
    "Picked splitter",  // ThemeFieldPickedSplitter
    "Hovered splitter",  // ThemeFieldHoveredSplitter
    "Connected",  // ThemeFieldConnected
    "Disconnected",  // ThemeFieldDisconnected
    "No connection",  // ThemeFieldNoConnection
    "Focused window background",  // ThemeFieldFocusedWindowBackground
    "Not found text",  // ThemeFieldNotFoundText
    "Empty level",  // ThemeFieldEmptyLevel
    "Roulette",  // ThemeFieldRoulette
    "Hovered row",  // ThemeFieldHoveredRow
    "Hotkey hint",  // ThemeFieldHotkeyHint
    "Buy",  // ThemeFieldBuy
    "Buy border",  // ThemeFieldBuyBorder
    "Sell",  // ThemeFieldSell
    "Sell border",  // ThemeFieldSellBorder
    "Bottom bar background",  // ThemeFieldBottomBarBackground
    "Bottom bar volume text",  // ThemeFieldBottomBarVolumeText
    "Bottom bar time text",  // ThemeFieldBottomBarTimeText
    "Timeframe label background",  // ThemeFieldTimeframeLabelBackground
    "Timeframe label text",  // ThemeFieldTimeframeLabelText
    "Text without position",  // ThemeFieldTextNoPosition
    "Positive text",  // ThemeFieldPositiveText
    "Positive background",  // ThemeFieldPositiveBackground
    "Negative text",  // ThemeFieldNegativeText
    "Negative background",  // ThemeFieldNegativeBackground
    "Neutral text",  // ThemeFieldNeutralText
    "Neutral background",  // ThemeFieldNeutralBackground
    "Up / positive",  // ThemeFieldUpPositive
    "Down / negative",  // ThemeFieldDownNegative
    "Measure up",  // ThemeFieldMeasureUp
    "Measure down",  // ThemeFieldMeasureDown
    "Measure text",  // ThemeFieldMeasureText
    "Neutral",  // ThemeFieldNeutral
    "Header",  // ThemeFieldHeader
    "Highlight",  // ThemeFieldHighlight
    "Warning",  // ThemeFieldWarning
    "Info",  // ThemeFieldInfo
    "Spot",  // ThemeFieldSpot
    "Futures",  // ThemeFieldFutures
    "Forex",  // ThemeFieldForex
    "MOEX",  // ThemeFieldMoex
    "Sounds on",  // SoundMasterSwitch
    "Events",  // SoundEvents
    "Custom sounds",  // SoundCustomSounds
    "Put an .mp3 / .wav / .ogg file named like the event (the name shown next to the event in its row) into this folder — it will replace the built-in sound after restart.",  // SoundCustomHint
    "Open folder",  // SoundOpenFolder
    "Thresholds",  // SoundThresholds
    "Order filled",  // SoundOrderFilled
    "Order placed",  // SoundOrderPlaced
    "Order canceled",  // SoundOrderCanceled
    "Price level crossed",  // SoundPriceLevelCrossed
    "Signal level crossed",  // SoundSignalLevelCrossed
    "Large trade detected",  // SoundLargeTradeDetected
    "Spread jump",  // SoundSpreadJump
    "Conditional order filled",  // SoundConditionalFilled
    "Large book volume",  // SoundLargeBookVolume
    "Large trade min size",  // SoundLargeTradeMinSize
    "Spread jump threshold",  // SoundSpreadJumpThreshold
    "Large book volume min",  // SoundLargeBookVolumeMin
    "Limit placed",  // SoundPlacedLimit
    "Market placed",  // SoundPlacedMarket
    "Stop placed",  // SoundPlacedStop
    "Pending order placed",  // SoundPlacedPending
    "Trailing placed",  // SoundPlacedTrailing
    "Order rejected",  // SoundOrderRejected
    "Cancel failed",  // SoundCancelFailed
    "Exchange connection lost",  // SoundExchangeConnectionLost
    "Exchange connection restored",  // SoundExchangeConnectionRestored
    "Authentication failed",  // SoundAuthenticationFailed
    "Timeframe alarm",  // SoundAlarm
    "Large volume 1",  // SoundLargeVolume1
    "Large volume 2",  // SoundLargeVolume2
    "Quote currency",  // SoundQuoteCcy
    "Exchange",  // ConnectionListExchange
    "Type",  // ConnectionListType
    "Name",  // ConnectionListName
    "Proxy",  // ConnectionListProxy
    "Spot + Futures",  // ConnectionListSpotFutures
    "Spot",  // ConnectionListSpot
    "Futures",  // ConnectionListFutures
    "New connection",  // ConnectionListNew
    "Export",  // ConnectionListExport
    "Import",  // ConnectionListImport
    "Add",  // ConnectionListAdd
    "Market data",  // ConnectionListMarketData
    "Footprint cells live inside the order-book pane (toggle with the bars icon in the pane header). The cell price step is bound to the order-book scale: zoom the book to make cells coarser. Right-click on the cluster pane to switch render mode.",  // ClusterHint
    "Cluster on by default",  // ClusterOnByDefault
    "Time frame",  // ClusterTimeFrame
    "Values in",  // ClusterValuesIn
    "Imbalance threshold",  // ClusterImbalanceThreshold
    "Imbalance min volume",  // ClusterImbalanceMinVolume
    "Stacked imbalance min length",  // ClusterStackedMinLength
    "History bars",  // ClusterHistoryBars
    "Hide volume below",  // ClusterHideVolumeBelow
    "Cell width",  // ClusterCellWidth
    "Pane width",  // ClusterPaneWidth
    "Auto volume scale",  // ClusterAutoVolumeScale
    "Cluster",  // ClusterTitle
    "Type",  // ClusterType
    "Default type",  // ClusterDefaultType
    "Bid + Ask",  // ClusterBidPlusAsk
    "Delta",  // ClusterDelta
    "Bid × Ask",  // ClusterBidTimesAsk
    "Bid − Ask",  // ClusterBidMinusAsk
    "Overridden for this order book",  // ClusterOverridden
    "Reset to global",  // ClusterResetToGlobal
    "Order Book",  // PaneKindOrderBook
    "Chart",  // PaneKindChart
    "Table",  // PaneKindTable
    "Watchlist",  // PaneKindWatchlist
    "Auto orders",  // PaneKindAutoOrders
    "Order block",  // PaneKindOrderBlock
    "Analysis",  // PaneKindAnalysis
    "Screener",  // PaneKindScreener
    "FinRes",  // PaneKindFinRes
    "Empty",  // PaneKindEmpty
    "Exchange",  // WatchlistExchangePlaceholder
    "Search…",  // WatchlistSearchPlaceholder
    "Symbol",  // WatchlistSymbol
    "24h change",  // WatchlistChange24h
    "24h volume",  // WatchlistVolume24h
    "Price",  // WatchlistPrice
    "Select exchange",  // WatchlistSelectExchange
    "No matches",  // WatchlistNoMatches
    "Load more",  // WatchlistLoadMore
    "Filters",  // WatchlistFilters
    "Columns",  // WatchlistColumns
    "Select an exchange first",  // WatchlistSelectExchangeFirst
    "Price filter",  // WatchlistPriceFilter
    "Quote filter",  // WatchlistQuoteFilter
    "All",  // WatchlistAll
    "Min",  // WatchlistMin
    "Max",  // WatchlistMax
    "Favorites only",  // WatchlistFavoritesOnly
    "Reset filters",  // WatchlistResetFilters
    "Smart",  // AutoOrderSmart
    "Interval",  // AutoOrderInterval
    "sec",  // AutoOrderSec
    "Volume",  // AutoOrderVolume
    "Spread",  // AutoOrderSpread
    "Ping",  // AutoOrderPing
    "ms",  // AutoOrderMs
    "Price level",  // AutoOrderPriceLevel
    "Finish",  // AutoOrderFinish
    "MxV, $",  // AutoOrderMaxVol
    "MnV, $",  // AutoOrderMinVol
    "Queue limit",  // AutoOrderQueueLimit
    "Smart mode: size taken from the main exchange's book",  // AutoOrderSmartHint
    "On a spread pause, secondaries trade the Volume field",  // AutoOrderSpreadPauseHint
    "Synced interval: one random per round for all exchanges",  // AutoOrderSyncedHint
    "Ping compensation: shift the main exchange's shots, ms",  // AutoOrderPingHint
    "Finish: stop when the main exchange's position drops below the limit",  // AutoOrderFinishHint
    "MxV: cap the main exchange order size in $ in smart mode",  // AutoOrderMaxVolHint
    "MnV: floor for the main exchange order size in $ in smart mode",  // AutoOrderMinVolHint
    "Price level: trade only while price is beyond the level",  // AutoOrderPriceLevelHint
    "Balance: positions across the linked exchanges",  // AutoOrderBalanceHint
    "Auto ratio: size the yellow exchanges to hit zero together with the main",  // AutoOrderAutoRatioHint
    "Connections of the main exchange: S — all at once, Q — queue up to the limit",  // AutoOrderConnectionsHint
    "Send to cloud",  // AutoOrderSendToCloud
    "Hand over to cloud",  // AutoOrderHandOver
    "Take back from cloud",  // AutoOrderTakeBack
    "Stop in cloud",  // AutoOrderStopInCloud
    "Buy",  // CaptureBuy
    "Sell",  // CaptureSell
    "Stop",  // CaptureStop
    "Distance",  // CaptureDistance
    "Threshold",  // CaptureThreshold
    "Sync",  // CaptureSync
    "Volume",  // CaptureVolume
    "Buy:",  // CaptureBuyLabel
    "Sell:",  // CaptureSellLabel
    "Start",  // CaptureStart
    "Stop",  // CaptureStopButton
    "FinRes",  // HeaderFinRes
    "Analysis",  // HeaderAnalysis
    "Cancel all orders",  // HeaderCancelAll
    "Reset all",  // HeaderResetAll
    "Notifications",  // HeaderNotifications
    "Connection",  // HeaderConnection
    "Settings",  // HeaderSettings
    "Open logs folder",  // HeaderOpenLogsFolder
    "Version",  // HeaderVersion
    "Update available",  // HeaderUpdateAvailable
    "Update",  // HeaderUpdate
    "Updating…",  // HeaderUpdating
    "Direct connection is blocked — picking a proxy. Keep this window open.",  // HeaderProxyPicking
    "Connection dropped — trying another server. Keep this window open.",  // HeaderConnectionDropped
    "route",  // HeaderRoute
    "of",  // HeaderOf
    "via proxy",  // HeaderViaProxy
    "direct",  // HeaderDirect
    "Lock trading",  // HeaderLockTrading
    "Unlock trading",  // HeaderUnlockTrading
    "Settings",  // PaneMenuSettings
    "Cluster",  // PaneMenuCluster
    "Chart",  // PaneMenuChart
    "Leverage",  // PaneMenuLeverage
    "SML — Smart Level",  // PaneMenuSmartLevel
    "Pool depth: perps trade against the passive pool, there is no public order book. Levels show remaining capacity at pool price; prints and your orders are real.",  // PaneMenuPoolDepthHint
    "Split vertically",  // PaneSplitVertically
    "Split horizontally",  // PaneSplitHorizontally
    "Append column",  // PaneAppendColumn
    "Maximize",  // PaneMaximize
    "Restore",  // PaneRestore
    "Close",  // PaneClose
    "Show drawings panel",  // PaneShowDrawingsPanel
    "Hide drawings panel",  // PaneHideDrawingsPanel
    "Show volume",  // PaneShowVolume
    "Hide volume",  // PaneHideVolume
    "Add spread instrument",  // PaneAddSpreadInstrument
    "Exit spread mode",  // PaneExitSpreadMode
    "Cross",  // DrawingCross
    "Arrow",  // DrawingArrow
    "Trend line",  // DrawingTrendLine
    "Ray",  // DrawingRay
    "Horizontal line",  // DrawingHorizontalLine
    "Horizontal ray",  // DrawingHorizontalRay
    "Vertical line",  // DrawingVerticalLine
    "Cross line",  // DrawingCrossLine
    "User level",  // DrawingUserLevel
    "Rectangle",  // DrawingRectangle
    "Measure",  // DrawingMeasure
    "Lock all",  // DrawingLockAll
    "Unlock all",  // DrawingUnlockAll
    "Clear all",  // DrawingClearAll
    "Pin toolbar",  // DrawingPinToolbar
    "Unpin toolbar",  // DrawingUnpinToolbar
    "Color",  // DrawingColorLabel
    "Width",  // DrawingWidth
    "Style",  // DrawingStyle
    "Lock",  // DrawingLock
    "Unlock",  // DrawingUnlock
    "Remove",  // DrawingRemove
    "Drag panel",  // DrawingDragPanel
    "Line",  // DrawingLine
    "Dashed line",  // DrawingDashedLine
    "Dotted line",  // DrawingDottedLine
    "bar",  // UnitBarOne
    "bars",  // UnitBarFew
    "bars",  // UnitBarMany
    "d",  // UnitDay
    "h",  // UnitHour
    "m",  // UnitMinute
    "All exchanges",  // ResetSettingsAllExchanges
    "Reset settings",  // ResetSettingsTitle
    "Reset",  // ResetSettingsConfirmReset
    "Cancel",  // ResetSettingsCancel
    "All exchanges: restore the Order Book / Prints / Cluster / Chart settings to defaults. Exchange: drop its own settings and follow the shared ones. Working volumes are not affected",  // ResetSettingsHint
    "Order Book",  // ResetSettingsOrderBook
    "Print",  // ResetSettingsPrint
    "Cluster",  // ResetSettingsCluster
    "Chart",  // ResetSettingsChart
    "Personal order book settings",  // ResetSettingsPersonalBook
    "Trades",  // TableKindTrades
    "Positions",  // TableKindPositions
    "Balances",  // TableKindBalances
    "Account",  // AnalysisAccount
    "Balance",  // AnalysisBalance
    "No connected accounts",  // AnalysisNoConnectedAccounts
    "No trades for the period",  // AnalysisNoTrades
    "No balance snapshots yet",  // AnalysisNoSnapshots
    "All",  // AnalysisAll
    "None",  // AnalysisNone
    "Equity",  // AnalysisEquity
    "Statistics",  // AnalysisStatistics
    "Fees",  // AnalysisFees
    "Return",  // AnalysisReturn
    "Win rate",  // AnalysisWinRate
    "Profit factor",  // AnalysisProfitFactor
    "Avg win",  // AnalysisAvgWin
    "Avg loss",  // AnalysisAvgLoss
    "Loading…",  // AnalysisLoading
    "Total PnL",  // AnalysisTotalPnl
    "Configure",  // AnalysisConfigure
    "The exchange does not provide order book data on spot",  // PaneEmptyNoSpotBook
    "The exchange does not provide chart data on spot",  // PaneEmptyNoSpotChart
    "System",  // NotificationsSystem
    "Trading",  // NotificationsTrading
    "Screener",  // NotificationsScreener
    "No notifications",  // NotificationsNoNotifications
    "Clear all",  // NotificationsClearAll
    "Brush",  // ScreenerModeRude
    "Density",  // ScreenerModeDensity
    "Prints IP",  // ScreenerModePrints
    "Side",  // PrintsSide
    "Volume, $",  // PrintsVolumeUsd
    "Prints",  // PrintsTitle
    "All",  // PrintsAll
    "Filters",  // PrintsFilters
    "Export saves the prints filters (exchanges, min volume, time window, sorting) and column settings (visibility, order, widths) to a .ron file. Import fully replaces the current settings with the file contents.",  // PrintsExportHint
    "Lock width",  // ScreenerLockWidth
    "Hide USDT",  // ScreenerHideUsdt
    "Search",  // ScreenerSearch
    "Density filters",  // ScreenerFiltersTitle
    "Common",  // ScreenerCommon
    "Individual",  // ScreenerIndividual
    "Blacklist",  // ScreenerBlacklist
    "Export",  // ScreenerExport
    "View",  // ScreenerView
    "Scope",  // ScreenerScope
    "All caps",  // ScreenerAllCaps
    "Futures",  // ScreenerFutures
    "Spot",  // ScreenerSpot
    "Smart level",  // ScreenerSmartLevel
    "Reset favorites",  // ScreenerResetFavorites
    "Reset filters",  // ScreenerResetFilters
    "Reset smart levels",  // ScreenerResetSmartLevels
    "Columns",  // ScreenerColumns
    "Init, $",  // ScreenerInitUsd
    "Curr, $",  // ScreenerCurrUsd
    "Min ×",  // ScreenerMinTimes
    "× avg",  // ScreenerTimesAvg
    "Eaten, %",  // ScreenerEatenPercent
    "Dist, %",  // ScreenerDistPercent
    "Touch",  // ScreenerTouch
    "Lifetime, s",  // ScreenerLifetimeSec
    "Side",  // ScreenerSide
    "Status",  // ScreenerStatus
    "Event",  // ScreenerEvent
    "Min",  // ScreenerMin
    "Max",  // ScreenerMax
    "Bid",  // ScreenerBid
    "Ask",  // ScreenerAsk
    "alive",  // ScreenerStatusAlive
    "reduced",  // ScreenerStatusReduced
    "dead",  // ScreenerStatusDead
    "new",  // ScreenerEventNew
    "update",  // ScreenerEventUpdate
    "touched",  // ScreenerEventTouched
    "reduced",  // ScreenerEventReduced
    "dead",  // ScreenerEventDead
    "reappeared",  // ScreenerEventReappeared
    "Create filter for",  // ScreenerCreateFilter
    "Save ticker",  // ScreenerSaveTicker
    "Individual coins",  // ScreenerIndividualCoins
    "Hide blacklist",  // ScreenerHideBlacklist
    "Add instrument",  // ScreenerAddInstrument
    "Add to blacklist",  // ScreenerAddBlacklist
    "Reset blacklist",  // ScreenerResetBlacklist
    "Blacklisted",  // ScreenerBlacklisted
    "Export / import",  // ScreenerExportImport
    "Export saves all density filter settings — Common, Individual, Blacklist, exchange visibility, favorites — to a .ron file. Import fully replaces the current filters with the file contents.",  // ScreenerExportHint
    "Export filters",  // ScreenerExportFilters
    "Import filters",  // ScreenerImportFilters
    "Filters exported",  // ScreenerFiltersExported
    "Filters imported",  // ScreenerFiltersImported
    "Export failed",  // ScreenerExportFailed
    "Import failed",  // ScreenerImportFailed
    "Time",  // DensityColumnTime
    "Exchange",  // DensityColumnExchange
    "Side",  // DensityColumnSide
    "Price",  // DensityColumnPrice
    "Initial, $",  // DensityColumnInitialUsd
    "Current, $",  // DensityColumnCurrentUsd
    "Average, $",  // DensityColumnAvgUsd
    "Eaten, %",  // DensityColumnEatenPercent
    "Distance, %",  // DensityColumnDistancePercent
    "Lifetime",  // DensityColumnLifetime
    "Status",  // DensityColumnStatus
    "Touch",  // DensityColumnTouch
    "Event",  // DensityColumnEvent
    "Trade qty",  // DensityColumnTradeQty
    "Previous life",  // DensityColumnPrevLife
    "Exch",  // DensityHeaderExch
    "Symbol",  // DensityHeaderSymbol
    "Init $",  // DensityHeaderInitUsd
    "Curr $",  // DensityHeaderCurrUsd
    "Avg $",  // DensityHeaderAvgUsd
    "Dist",  // DensityHeaderDist
    "Exchange",  // RudeExchange
    "Tag",  // RudeTag
    "Spread, %",  // RudeSpreadPercent
    "Vol/min, $",  // RudeVolPerMinUsd
    "PnL/min, $",  // RudePnlPerMinUsd
    "yorsh",  // RudeTagYorsh
    "non-yorsh",  // RudeTagNonYorsh
    "unique",  // RudeTagUnique
    "flat",  // RudeTagFlat
    "has-futures",  // RudeTagHasFutures
    "Source",  // RudeColumnSource
    "Exchange",  // RudeColumnExchange
    "Tags",  // RudeColumnTags
    "Spread",  // RudeColumnSpread
    "Volume per minute",  // RudeColumnVolPerMin
    "PnL per minute",  // RudeColumnPnlPerMin
    "Time",  // RudeColumnTime
    "Src",  // RudeHeaderSrc
    "Symbol",  // RudeHeaderSymbol
    "Exchange",  // RudeHeaderExchange
    "Tags",  // RudeHeaderTags
    "Spread",  // RudeHeaderSpread
    "Vol/m $",  // RudeHeaderVolPerMinUsd
    "PnL/m $",  // RudeHeaderPnlPerMinUsd
};

constinit const std::array<std::string_view, kTextKeyCount> kRussian = {
    "Настройки",  // SettingsTitle
    "Дополнительно",  // SettingsTabAdvanced
    "Подключения",  // SettingsTabConnections
    "Прокси",  // SettingsTabProxy
    "Стакан",  // SettingsTabOrderBook
    "Принт",  // SettingsTabPrint
    "Кластер",  // SettingsTabCluster
    "График",  // SettingsTabChart
    "Горячие клавиши",  // SettingsTabHotkeys
    "Темы",  // SettingsTabThemes
    "Интерфейс",  // SettingsTabInterface
    "Звуки",  // SettingsTabSounds
    "Торговля",  // SettingsTabTrading
    "Лента принтов",  // SettingsTabPrints
    "Рефералы",  // SettingsTabReferral
    "Функции",  // SettingsTabFunctions
    "Реферальная программа",  // ReferralProgram
    "Зарегистрируйтесь на бирже по нашим реферальным ссылкам — получите скидку на комиссию и поддержите развитие терминала. Ссылки открываются в браузере.",  // ReferralHint
    "Спот",  // ReferralSpot
    "Фьючерсы",  // ReferralFutures
    "Не удалось открыть браузер",  // BrowserOpenFailed
    "Облако",  // CloudSection
    "Привязка терминала",  // CloudTerminalLink
    "Введите одноразовый код из личного кабинета облака — после этого панели авто-ордеров можно отправлять в облако.",  // CloudLinkHint
    "Код привязки",  // CloudLinkCode
    "Привязать",  // CloudLink
    "Привязан",  // CloudLinked
    "Отвязать",  // CloudUnlink
    "Терминал привязан",  // CloudTerminalLinked
    "Терминал отвязан",  // CloudTerminalUnlinked
    "Не удалось определить устройство",  // CloudDeviceUnknown
    "Привяжите терминал в Настройках → Облако",  // CloudLinkFirst
    "Отправлено",  // CloudSent
    "Ключи бирж",  // CloudExchangeKeys
    "Ключи уходят в облако автоматически — при привязке и при любом изменении списка подключений. Кнопка ниже лишь повторяет отправку вручную.",  // CloudKeysAutoHint
    "Подключения для облака:",  // CloudConnectionsForCloud
    "В облаке",  // CloudInCloudLabel
    "Обновить",  // CloudRefresh
    "Отправить ключи сейчас",  // CloudSendKeysNow
    "Убрать ключи из облака",  // CloudRemoveKeys
    "Ключи отправлены",  // CloudKeysSent
    "Ключи убраны из облака",  // CloudKeysRemoved
    "— по ним облако не торгует, их ключи остаются здесь",  // CloudNotTradedSuffix
    "Ни по одному подключению облако не торгует — отправлять нечего",  // CloudNothingToSend
    "Остановить всё в облаке",  // CloudStopEverything
    "Остановить все авто-ордера, работающие в облаке?",  // CloudConfirmStop
    "Отмена",  // CloudCancel
    "Запрошена остановка всех ордеров в облаке",  // CloudStopRequestedAll
    "Панели в облаке",  // CloudTitle
    "остановлен",  // CloudStateStopped
    "запускается",  // CloudStateStarting
    "работает",  // CloudStateRunning
    "ошибка",  // CloudStateError
    "документ удалён в облаке",  // CloudDocumentDeleted
    "— нет ключей в облаке. Поставьте галочку «Облако» у этих подключений и отправьте ключи (Настройки → Облако).",  // CloudNoKeysSuffix
    "Сначала остановите его в облаке",  // CloudStopFirst
    "Ещё работает в облаке — сначала остановите",  // CloudStillRunning
    "Облако не подтвердило остановку — панель осталась в облаке, попробуйте ещё раз",  // CloudStopNotConfirmed
    "Документ изменён в облаке — заберите его, чтобы увидеть правки",  // CloudDocumentChanged
    "Параметры обновлены с сайта",  // CloudSettingsUpdated
    "Параметры подтянуть не удалось — отправьте панель заново или заберите позже",  // CloudPullFailed
    "символ изменён на сайте — стаканы связки остались на старом",  // CloudSymbolChangedSuffix
    "Не удалось применить символ:",  // CloudSymbolApplyFailed
    "Документ в облаке от другого рынка — параметры не применены",  // CloudOtherMarket
    "Передан в облако",  // CloudHandedOver
    "Забран из облака",  // CloudTakenBack
    "Запрошена остановка",  // CloudStopRequested
    "Добавить подключение",  // ConnectionsAdd
    "Текущие подключения",  // ConnectionsCurrent
    "Подключения",  // ConnectionsTitle
    "Прокси",  // ConnectionsProxy
    "Для Lighter нужны индекс API-ключа и приватный API-ключ. Создайте их на сайте Lighter в разделе API keys, затем вставьте сюда индекс аккаунта, индекс ключа и приватный ключ. Ордера подписываются локально библиотекой-подписчиком.",  // ConnectionsLighterHint
    "Библиотека подписи Lighter не установлена — ордера нельзя подписать, пока она не загружена.",  // ConnectionsSignerMissing
    "Скачать подписчик",  // ConnectionsDownloadSigner
    "Загрузка…",  // ConnectionsDownloading
    "Если прямое соединение заблокировано, терминал сам переберёт ваши прокси. Это может занять до минуты — не закрывайте окно, повторно нажимать не нужно.",  // ConnectionsProxyFallbackHint
    "Биржа принимает подключения только из некоторых регионов. Добавьте прокси в Токио (или другом разрешённом регионе) и выберите его для этого подключения.",  // ConnectionsTokyoProxyHint
    "Polymarket торгует через ваш кошелёк: вставьте приватный ключ кошелька и, если вы входите по e-mail, адрес прокси-кошелька Polymarket. API-доступ выводится из ключа автоматически.",  // ConnectionsPolymarketHint
    "Для EdgeX нужны ID аккаунта и приватный ключ StarkEx. Оба есть на сайте EdgeX в разделе Account → API Management.",  // ConnectionsEdgexHint
    "Как подключить Xpbee:\n1. Войдите на сайт Xpbee и откройте Account → API Management.\n2. Создайте новый API-ключ; разрешите чтение и торговлю, вывод средств не разрешайте.\n3. Если биржа просит список IP, добавьте адрес этого компьютера или вашего прокси.\n4. Скопируйте API-ключ и секрет в поля выше; секрет показывается только один раз.\n5. Выберите рынок (спот или фьючерсы) и нажмите «Добавить».\nКлючи хранятся в системном хранилище и не покидают этот компьютер, если вы сами не отправите их в облако.",  // ConnectionsXpbeeHint
    "Открыть кабинет cTrader",  // ConnectionsOpenCtraderDashboard
    "Нажмите «Connect via OAuth» чтобы загрузить счета — либо вставьте Access Token выше и нажмите «Load accounts».",  // ConnectionsOauthHint
    "Для Alor нужен refresh-токен. Создайте его на портале разработчика Alor (раздел «Токены») и вставьте сюда вместе с номером портфеля.",  // ConnectionsAlorHint
    "Открыть портал Alor",  // ConnectionsOpenAlorPortal
    "Язык",  // GeneralLanguage
    "Время",  // GeneralTime
    "Экран",  // GeneralScreen
    "Частота обновления",  // GeneralRefreshRate
    "Часовой пояс",  // GeneralTimeZone
    "Показывать",  // GeneralShow
    "Сигнал",  // GeneralAlarm
    "Сигнал таймфрейма",  // GeneralTimeframeAlarm
    "15 мин",  // GeneralAlarm15m
    "30 мин",  // GeneralAlarm30m
    "1 час",  // GeneralAlarm1h
    "4 часа",  // GeneralAlarm4h
    "Короткие метки аккаунтов",  // GeneralCompactAccountLabels
    "Длина метки аккаунта",  // GeneralAccountLabelLength
    "Компактные цены в таблицах",  // GeneralCompactTablePrices
    "Компактные объёмы в таблицах",  // GeneralCompactTableVolumes
    "Дата",  // TableDate
    "Время",  // TableTime
    "Биржа",  // TableExchange
    "Подключение",  // TableConnection
    "Тикер",  // TableSymbol
    "Направление",  // TableDirection
    "Цена",  // TablePrice
    "Объём",  // TableQuantity
    "Сторона",  // TableSide
    "Ср. цена",  // TableAvgPrice
    "Объём, $",  // TableVolUsd
    "Комиссия",  // TableFee
    "Фандинг",  // TableFunding
    "Прибыль, %",  // TablePercent
    "Тип",  // TableType
    "Актив",  // TableAsset
    "Показывать прочие монеты",  // TableShowOtherCoins
    "Скрывать балансы меньше",  // TableHideBalancesBelow
    "Объём",  // TableAmount
    "Баланс",  // TableBalance
    "Доступно",  // TableAvailable
    "В позиции",  // TableInPosition
    "Ордера",  // TableOrders
    "Группировка",  // TableGrouping
    "Фильтры",  // TableFilters
    "Видимость",  // TableVisibility
    "Группировать по",  // TableGroupBy
    "Короткие тикеры",  // TableCompactSymbols
    "Компактные цены",  // TableCompactPrices
    "Компактные объёмы",  // TableCompactVolumes
    "Объединять сделки по ордеру",  // TableMergeByOrder
    "Скрывать монеты меньше",  // TableHideCoinsBelow
    "Отправлять отчёты об ошибках",  // ErrorReportsSend
    "Анонимные отчёты о крашах и ошибках помогают быстрее чинить баги. Секреты (ключи, баланс) вырезаются, личные данные не отправляются.",  // ErrorReportsHint
    "Шрифт часов",  // InterfaceClockFont
    "Часы",  // InterfaceClock
    "Знаков под-секунд (0=выкл, 1=.S, 2=.SS, 3=.SSS)",  // InterfaceSubsecondDigits
    "Масштаб",  // InterfaceScale
    "Масштаб интерфейса",  // InterfaceUiScale
    "Шрифт стакана",  // InterfaceBookFont
    "Подписи вкладок",  // InterfaceTabLabels
    "Масштаб графика",  // InterfaceChartScale
    "Панель рабочих объёмов",  // InterfaceWorkingVolumesPanel
    "Индекс сжатия",  // InterfaceCompressionIndex
    "Рыночные данные",  // InterfaceMarketData
    "Информация о позиции",  // InterfacePositionInfo
    "Сумма лимитных ордеров",  // InterfaceLimitOrdersTotal
    "Шрифт кластера",  // InterfaceClusterFont
    "Экспорт и импорт",  // BackupTitle
    "Экспорт упаковывает конфиг, шорткаты и тему в один YAML-файл — его можно ",  // BackupExportHintStart
    "сохранить или передать. API-ключи и алерты НЕ входят.",  // BackupExportHintEnd
    "Импорт ЗАМЕНЯЕТ текущий конфиг, шорткаты и тему. Может потребоваться перезапуск.",  // BackupImportHint
    "Экспорт настроек",  // BackupExportSettings
    "Импорт настроек",  // BackupImportSettings
    "Обновить тикеры",  // MarketsRefreshTickers
    "Поиск тикера",  // MarketsTickerSearch
    "Подключение",  // MarketsConnection
    "Что экспортировать",  // BackupWhatToExport
    "Подключения",  // BackupConnections
    "Настройки",  // BackupSettings
    "Темы",  // BackupThemes
    "Скринер",  // BackupScreener
    "Экспортировать выбранное",  // BackupExportSelected
    "Пресет",  // BackupPreset
    "Preset by the Vantrell team",  // BackupPresetAuthor
    "Перед применением пресета рекомендуем экспортировать свои настройки (кнопка выше) — сможете вернуться через импорт.",  // BackupPresetHint
    "Что применить",  // BackupWhatToApply
    "Вкладки и окна",  // BackupTabsWindows
    "Применить выбранное",  // BackupApplySelected
    "Отображение",  // SectionDisplay
    "Дополнительная информация",  // SectionAdditionalInfo
    "Поведение",  // SectionBehavior
    "Уникальные функции",  // FunctionsUnique
    "SML — Smart Level",  // FunctionsSmartLevel
    "Локальный API",  // LocalApiTitle
    "Сервер локального API",  // LocalApiServer
    "Внешние скринеры и ваши скрипты могут переключать тикер стакана GET-запросом на локальный адрес 127.0.0.1. Сервер доступен только с этого компьютера.",  // LocalApiHint
    "Порт",  // LocalApiPort
    "Статус",  // LocalApiStatus
    "Выключен",  // LocalApiOff
    "Запускается…",  // LocalApiStarting
    "Слушает",  // LocalApiListening
    "Не запустился на порту",  // LocalApiStartFailed
    "Открывать тикер в",  // LocalApiOpenTickerIn
    "Спрашивать каждый раз",  // LocalApiAskEveryTime
    "Новая вкладка",  // LocalApiNewTab
    "Линковка",  // LocalApiLink
    "Пример:",  // LocalApiExample
    "Открыть тикер",  // LocalApiOpenTicker
    "Запомнить выбор",  // LocalApiRememberMyChoice
    "Линкованных панелей пока нет — задайте линковку на панели, чтобы менять тикер на месте.",  // LocalApiNoLinkedPanes
    "биржа не подключена",  // LocalApiNotConnected
    "тикер не найден",  // LocalApiTickerNotFound
    "порт занят или недоступен",  // LocalApiPortBusy
    "укажите порт не ниже 1024",  // LocalApiPortTooLow
    "%",  // SmlPercent
    "SML — уровень на строке стакана, ставится хоткеем; стрелкой выбирается сторона (вверх — покупка, вниз — продажа). Уровень запоминает объём, стоящий на этой цене, и когда от него остаётся ≤ заданного процента, отправляет рыночный ордер и снимается. После рестарта взводится заново от текущего объёма. Порог и объём ордера задаются в виджете SML в стакане.",  // SmlHint
    "Объём",  // SmlVolume
    "SL, %",  // SmlStopLossPercent
    "SML: стоп-лосс выставлен",  // SmlStopLossPlaced
    "SML: стоп-лосс не выставлен",  // SmlStopLossNotPlaced
    "Авто стоп-лосс недоступен на этой бирже",  // SmlAutoStopUnavailable
    "LONG",  // SmlLong
    "SHORT",  // SmlShort
    "Сработал SML",  // SmlFired
    "Отправлена покупка",  // SmlBuySent
    "Отправлена продажа",  // SmlSellSent
    "SML: ордер не отправлен",  // SmlOrderNotSent
    "Стоп сработал бы сразу — цена уже за уровнем",  // OrderErrorWouldTrigger
    "Недостаточно баланса или маржи для ордера",  // OrderErrorInsufficientBalance
    "Ордер не найден на бирже — уже исполнен или снят",  // OrderErrorNotFound
    "Объём ордера ниже минимума биржи",  // OrderErrorBelowMinimum
    "Reduce-only отклонён — ордер увеличил бы позицию",  // OrderErrorReduceOnly
    "Цена или количество не кратны шагу инструмента",  // OrderErrorStep
    "Цена вне допустимого диапазона инструмента",  // OrderErrorPriceRange
    "Лимит запросов биржи — попробуйте чуть позже",  // OrderErrorRateLimit
    "Ошибка авторизации — проверьте API-ключ, секрет и права",  // OrderErrorAuthorization
    "Часы рассинхронизированы с биржей — проверьте время в системе",  // OrderErrorClock
    "Такой стоп-ордер уже выставлен",  // OrderErrorStopExists
    "Аккаунт в режиме хеджирования — переключите его на бирже в односторонний (без открытых позиций и заявок)",  // OrderErrorHedgeMode
    "Сетевая ошибка — биржа недоступна",  // OrderErrorNetwork
    "Биржа отклонила запрос — регион ограничен или доступ закрыт",  // OrderErrorRegion
    "Шкала объёма",  // PaneSettingVolumeScale
    "Единицы",  // PaneSettingUnits
    "Фильтры",  // PaneSettingFilters
    "Крупный принт",  // PaneSettingLargePrint
    "Данные",  // PaneSettingData
    "Дисбаланс",  // PaneSettingImbalance
    "Внешний вид",  // PaneSettingAppearance
    "Размеры",  // PaneSettingSizes
    "Размеры шрифтов",  // PaneSettingFontSizes
    "Интерфейс",  // PaneSettingInterfaceGroup
    "Компактность",  // PaneSettingCompactness
    "Размер",  // PaneSettingSizeLabel
    "Приватность",  // PaneSettingPrivacy
    "Глубина",  // PaneSettingDepth
    "Шаг прокрутки",  // PaneSettingScrollStep
    "Порог автоцентрирования",  // PaneSettingAutoCenterThreshold
    "Значения в",  // PaneSettingValuesIn
    "Значения принтов в",  // PaneSettingPrintsValuesIn
    "История принтов",  // PaneSettingPrintsHistory
    "Скрывать принты меньше",  // PaneSettingHidePrintsBelow
    "Оставлять разрывы скрытых принтов",  // PaneSettingHidePrintsKeepGaps
    "Скрывать сумму принта меньше",  // PaneSettingHidePrintSumBelow
    "Объединять принты",  // PaneSettingAggregatePrints
    "Объёмы ордеров в",  // PaneSettingOrderValuesIn
    "Объём позиции в",  // PaneSettingPositionValuesIn
    "Ширина колонки объёма",  // PaneSettingVolumeColumnWidth
    "Ширина справа от цены",  // PaneSettingRightOfPriceWidth
    "Режим заливки объёма",  // PaneSettingVolumeFillMode
    "Заливка объёма",  // PaneSettingVolumeFill
    " (вручную)",  // PaneSettingManualSuffix
    "Крупный объём 1",  // PaneSettingLargeVolume1
    "Крупный объём 2",  // PaneSettingLargeVolume2
    "Диапазон звука крупного объёма, %",  // PaneSettingLvSoundLimit
    "Компактные цены (0.000014 → (4)14)",  // PaneSettingCompactPrices
    "Положение кнопки отмены",  // PaneSettingCancelButtonPosition
    "Слева",  // PaneSettingLeft
    "Справа",  // PaneSettingRight
    "Знаков после запятой",  // PaneSettingDecimalPlaces
    "Множитель промежуточных уровней",  // PaneSettingIntermediateLevelsMultiplier
    "Множитель основных уровней",  // PaneSettingMainLevelsMultiplier
    "Жирные основные уровни",  // PaneSettingBoldMainLevels
    "Фандинг",  // PaneSettingFunding
    "Иконка принта",  // PaneSettingPrintIcon
    "Шрифт принта",  // PaneSettingPrintFont
    "Иконка крупного принта",  // PaneSettingLargePrintIcon
    "Знаков в принте",  // PaneSettingPrintDecimals
    "Компактные объёмы (1K, 1M, 1B)",  // PaneSettingCompactVolumes
    "Линейка объёма",  // PaneSettingVolumeRuler
    "Динамический пересчёт цены (масштаб ≥ 10)",  // PaneSettingDynamicRescale
    "Арбитражная связка",  // PaneSettingArbitrageBinding
    "SML",  // PaneSettingSml
    "Авто стоп-лосс",  // PaneSettingAutoStopLoss
    "После исполнения SML-входа выставляется стоп-маркет на процент ниже/выше точки входа из поля «SL, %» виджета SML в стакане. Только фьючерсы и биржи с поддержкой условных ордеров. Пустое «SL, %» отключает авто-стоп для этого стакана.",  // PaneSettingAutoStopHint
    "Тип ордера",  // PaneSettingOrderType
    "Лимит",  // PaneSettingLimit
    "Маркет",  // PaneSettingMarket
    "Перцентиль полосы объёма",  // PaneSettingVolumeBarPercentile
    "Звуковой сигнал",  // PaneSettingSoundAlert
    "Звук крупного принта",  // PaneSettingBigPrintSound
    "Звук объёма крупного принта",  // PaneSettingLargePrintVolumeSound
    "Метка подключения (первые 3 буквы)",  // PaneSettingConnectionLabel
    "Включить SL / TP / трейлинг",  // PaneSettingEnableSlTpTrailing
    "Объём выхода SL / TP",  // PaneSettingSlTpExitVolume
    "Расстояние SL / TP",  // PaneSettingSlTpDistance
    "Положение лимитных ордеров",  // PaneSettingLimitOrderPosition
    "По центру",  // PaneSettingCenter
    "Право",  // PaneSettingRightSide
    "Объёмы",  // PaneSettingVolumes
    "По умолчанию",  // PaneSettingDefault
    "Рабочий объём",  // PaneSettingWorkingVolume
    "Уровни",  // PaneSettingLevelsLabel
    "Таймфрейм по умолчанию",  // PaneSettingDefaultTimeframe
    "Отступ сверху",  // PaneSettingTopPadding
    "Отступ снизу",  // PaneSettingBottomPadding
    "Подсказка объёма при наведении",  // PaneSettingVolumeHoverTooltip
    "Мои сделки на графике",  // PaneSettingMyTradesOnChart
    "Сколько последних сделок показывать",  // PaneSettingLastTradesToShow
    "Показывать позицию",  // PaneSettingShowPosition
    "Сколько ценовых строк стакан рисует всего — поровну выше и ниже средней цены. Увеличьте, если на высоком экране сверху и снизу остаются пустые строки. Рекомендуется 100.",  // PaneSettingHintDepth
    "На сколько ценовых строк стакан прокручивается за один шаг колеса.",  // PaneSettingHintScrollStep
    "Когда цена подходит к краю окна ближе этого числа уровней — стакан автоматически перецентрируется на текущую цену.",  // PaneSettingHintAutoCenter
    "При масштабе 10 и выше цены перегруппировываются при зуме, чтобы шаг цены в стакане оставался круглым.",  // PaneSettingHintDynamicRescale
    "Авто — полоса объёма масштабируется по видимым уровням (см. перцентиль). Ввод — 100% задаётся вручную введённым числом.",  // PaneSettingHintVolumeFillMode
    "Какой объём считать «100%» полосы: 0.99 = 99-й перцентиль видимых объёмов — одна заявка-кит не перекосит шкалу.",  // PaneSettingHintPercentile
    "Уровни с объёмом ≥ этого значения подсвечиваются цветом большого объёма. 0 — выключено.",  // PaneSettingHintLargeVolume
    "Звук большого объёма играет только для уровней в пределах этого % от текущей цены; дальние уровни подсвечиваются, но без звука. 0 — без ограничения.",  // PaneSettingHintLvSoundLimit
    "Связывает несколько стаканов в группу (1-9) для торговли спредом/арбитражем. В каждом стакане появляется виджет: номер связки и стрелка-полярность (вверх/вниз). Когда ваша лимитка ИСПОЛНЯЕТСЯ на одном стакане группы, соседние мгновенно бьют рыночным ордером своим рабочим объёмом: стрелка совпадает с главным — та же сторона, противоположная — обратная. Alt+клик по ладдеру — лимитка + закрытие позиций соседей по рынку (выход из связки). Alt+клик по стрелке — задать направление всем стаканам группы, Alt+правый клик — снять связку со всех. Сам тумблер только показывает/скрывает виджет в шапке стакана.",  // PaneSettingHintArbitrageBinding
    "Валюта объёмов в самом стакане: Base — в монете, Quote — в деньгах.",  // PaneSettingHintValuesIn
    "Валюта объёма ваших ордеров в стакане: Base — в монете, Quote — в деньгах.",  // PaneSettingHintOrderValuesIn
    "Валюта размера позиции: Base — в монете, Quote — в деньгах.",  // PaneSettingHintPositionValuesIn
    "Показывает линейку накопленного объёма от лучшей цены до уровня под курсором.",  // PaneSettingHintVolumeRuler
    "Показывает ставку фандинга и время до следующего фандинга в шапке стакана.",  // PaneSettingHintFunding
    "Скрывает мелкие принты, но оставляет на их месте пустой разрыв половинного размера — лента не «прыгает».",  // PaneSettingHintKeepGaps
    "Принты дешевле этой суммы показываются без подписи суммы, уменьшенным кружком.",  // PaneSettingHintPrintSum
    "Принты по одной цене за этот интервал складываются в один.",  // PaneSettingHintAggregate
    "Форма, которой принты рисуются на ленте.",  // PaneSettingHintPrintIcon
    "Размер шрифта подписей сумм на принтах.",  // PaneSettingHintPrintFont
    "Принт на эту сумму и крупнее выделяется и проигрывает звук.",  // PaneSettingHintLargePrint
    "Во сколько раз объём одной стороны должен превышать другую, чтобы отметить дисбаланс.",  // PaneSettingHintImbalance
    "Дисбаланс отмечается, только если объём большей стороны не меньше этого значения.",  // PaneSettingHintImbalanceMinVolume
    "Сколько дисбалансов подряд на соседних ценах считаются серией дисбалансов.",  // PaneSettingHintStackedImbalance
    "Сколько прошлых баров кластер хранит и рисует.",  // PaneSettingHintHistoryBars
    "Цифры в ячейках с объёмом ниже порога скрываются, заливка остаётся. 0 — показывать всё.",  // PaneSettingHintHideVolume
    "Допустимый диапазон:",  // PaneSettingAllowedRange
    "Общие",  // HotkeysCommon
    "Торговля",  // HotkeysTrading
    "Масштабирование",  // HotkeysScaling
    "Уровни",  // HotkeysLevels
    "Вкладка",  // HotkeysTab
    "Панель",  // HotkeysPane
    "График",  // HotkeysChart
    "Рыночный ордер",  // HotkeysMarketOrder
    "Лимитный ордер",  // HotkeysLimitOrder
    "Стоп-ордера",  // HotkeysStopOrders
    "Все окна",  // HotkeysAllWindows
    "Дополнительные функции",  // HotkeysAdditionalFunctions
    "Покупка",  // HotkeysBuy
    "Продажа",  // HotkeysSell
    "Левый клик",  // HotkeysLeftClick
    "Правый клик",  // HotkeysRightClick
    "Нет",  // HotkeysNone
    "Уже используется",  // HotkeysInUse
    "Палитра задаёт все цвета; поля компонентов ниже выводятся из неё. Правка компонента — точечное переопределение, ↺ возвращает производное значение. Hex: #RRGGBB или #RRGGBBAA.",  // ThemeEditorHint
    "Сохранить тему",  // ThemeEditorSaveTheme
    "Вернуть сохранённое",  // ThemeEditorResetSaved
    "Поиск полей",  // ThemeEditorSearchFields
    "Палитра",  // ThemeEditorPalette
    "Компоненты",  // ThemeEditorComponents
    "изменено",  // ThemeEditorOverridden
    "Вернуть производное значение",  // ThemeEditorResetDerived
    "Поверхности",  // PaletteGroupSurfaces
    "Границы",  // PaletteGroupBorders
    "Текст",  // PaletteGroupText
    "Акцент",  // PaletteGroupAccent
    "Статусы",  // PaletteGroupStatus
    "Рынок",  // PaletteGroupMarket
    "Фон окна",  // PaletteWindowBackground
    "Основной фон окна, заголовок, экран приветствия",  // PaletteWindowBackgroundHint
    "Фон панели",  // PalettePaneBackground
    "Фон панелей: стакан, график, таблицы",  // PalettePaneBackgroundHint
    "Приподнятые поверхности",  // PaletteRaisedSurfaces
    "Меню, всплывающие окна, карточки и шапки",  // PaletteRaisedSurfacesHint
    "Фон полей ввода",  // PaletteInputBackground
    "Текстовые поля, списки выбора и чекбоксы",  // PaletteInputBackgroundHint
    "Подсветка при наведении",  // PaletteHoverHighlight
    "Строки и кнопки под курсором",  // PaletteHoverHighlightHint
    "Затемнение",  // PaletteScrim
    "Затемнение за модальными окнами",  // PaletteScrimHint
    "Границы",  // PaletteBorders
    "Границы панелей, разделители",  // PaletteBordersHint
    "Границы полей ввода",  // PaletteInputBorders
    "Обводка текстовых полей и списков выбора",  // PaletteInputBordersHint
    "Фокус",  // PaletteFocus
    "Рамка фокуса активного поля и панели",  // PaletteFocusHint
    "Основной текст",  // PalettePrimaryText
    "Основные подписи и значения",  // PalettePrimaryTextHint
    "Второстепенный текст",  // PaletteSecondaryText
    "Заголовки колонок и второстепенные подписи",  // PaletteSecondaryTextHint
    "Приглушённый текст",  // PaletteMutedText
    "Подсказки, заполнители и пояснения",  // PaletteMutedTextHint
    "Неактивный текст",  // PaletteDisabledText
    "Подписи недоступных элементов",  // PaletteDisabledTextHint
    "Текст на акценте",  // PaletteTextAccent
    "Текст на кнопках и плашках акцентного цвета",  // PaletteTextAccentHint
    "Текст на плашках",  // PaletteTextPlates
    "Текст на ценовых метках и цветных плашках",  // PaletteTextPlatesHint
    "Акцент",  // PaletteAccent
    "Основные кнопки, активные вкладки, выделение",  // PaletteAccentHint
    "Акцент при наведении",  // PaletteAccentHover
    "Акцентные элементы под курсором",  // PaletteAccentHoverHint
    "Приглушённый акцент",  // PaletteAccentMuted
    "Мягкие акцентные фоны и подсветки",  // PaletteAccentMutedHint
    "Успех",  // PaletteSuccess
    "Сообщения об успехе и подключённые состояния",  // PaletteSuccessHint
    "Предупреждение",  // PaletteWarning
    "Предупреждения и ожидающие состояния",  // PaletteWarningHint
    "Опасность",  // PaletteDanger
    "Ошибки, опасные кнопки, отключения",  // PaletteDangerHint
    "Информация",  // PaletteInfo
    "Информационные сообщения и значки",  // PaletteInfoHint
    "Лонг / Бид / Рост",  // PaletteLongBidUp
    "Биды, покупки, лонг-позиции, растущие свечи",  // PaletteLongBidUpHint
    "Шорт / Аск / Падение",  // PaletteShortAskDown
    "Аски, продажи, шорт-позиции, падающие свечи",  // PaletteShortAskDownHint
    "Нейтральный",  // PaletteNeutral
    "Нулевой PnL, нейтральные ячейки таблиц",  // PaletteNeutralHint
    "Цвета стакана",  // ThemeComponentBookColors
    "Цвета графика",  // ThemeComponentChartColors
    "Цвета принтов",  // ThemeComponentPrintsColors
    "Цвета кластера",  // ThemeComponentClusterColors
    "Основная кнопка",  // ThemeComponentPrimaryButton
    "Второстепенная кнопка",  // ThemeComponentSecondaryButton
    "Опасная кнопка",  // ThemeComponentDangerButton
    "Кнопка покупки",  // ThemeComponentBuyButton
    "Кнопка продажи",  // ThemeComponentSellButton
    "Вкладки",  // ThemeComponentTabs
    "Кнопки-иконки",  // ThemeComponentIconButtons
    "Поля ввода",  // ThemeComponentTextInputs
    "Чекбокс",  // ThemeComponentCheckbox
    "Переключатель",  // ThemeComponentToggler
    "Поле списка выбора",  // ThemeComponentPickListField
    "Меню списка выбора",  // ThemeComponentPickListMenu
    "Второстепенное поле списка",  // ThemeComponentSecondaryPickListField
    "Второстепенное меню списка",  // ThemeComponentSecondaryPickListMenu
    "Полоса прокрутки",  // ThemeComponentScrollbar
    "Индикатор прогресса",  // ThemeComponentProgressBar
    "Модальные окна",  // ThemeComponentModals
    "Подсказки",  // ThemeComponentTooltips
    "Контекстное меню",  // ThemeComponentContextMenu
    "Разделители панелей",  // ThemeComponentPaneSplitters
    "Экран приветствия",  // ThemeComponentWelcomeScreen
    "Шапка",  // ThemeComponentHeader
    "Шапка: подключение",  // ThemeComponentHeaderConnection
    "Шапка: блокировка",  // ThemeComponentHeaderLock
    "Шапка: вкладки",  // ThemeComponentHeaderTabs
    "Панели",  // ThemeComponentPanes
    "Панели: загрузка",  // ThemeComponentPanesLoading
    "Позиция",  // ThemeComponentPosition
    "Объём на графике",  // ThemeComponentChartVolume
    "Таблицы",  // ThemeComponentTables
    "Настройки",  // ThemeComponentSettings
    "Всплывающие уведомления",  // ThemeComponentToasts
    "Плашки рынков",  // ThemeComponentMarketChips
    "Bid",  // ThemeColorBid
    "Ask",  // ThemeColorAsk
    "Лучший бид",  // ThemeColorBestBid
    "Лучший аск",  // ThemeColorBestAsk
    "Полоса объёма: бид",  // ThemeColorVolumeBarBid
    "Полоса объёма: аск",  // ThemeColorVolumeBarAsk
    "Положительный PnL",  // ThemeColorPositivePnl
    "Отрицательный PnL",  // ThemeColorNegativePnl
    "Лимитная покупка",  // ThemeColorLimitBuy
    "Лимитная продажа",  // ThemeColorLimitSell
    "Stop Loss",  // ThemeColorStopLoss
    "Take Profit",  // ThemeColorTakeProfit
    "Trailing Stop",  // ThemeColorTrailingStop
    "Горизонтальный уровень",  // ThemeColorHorizontalLevel
    "Сигнальный уровень",  // ThemeColorSignalLevel
    "Смарт-уровень",  // ThemeColorSmartLevel
    "Уровень SML",  // ThemeColorSmlLevel
    "Сетка: промежуточный уровень",  // ThemeColorGridIntermediateLevel
    "Сетка: основной уровень",  // ThemeColorGridMainLevel
    "Крупный объём 1",  // ThemeColorLargeVolume1
    "Крупный объём 2",  // ThemeColorLargeVolume2
    "Пустая цена",  // ThemeColorEmptyPrice
    "Подсветка фокуса панели",  // ThemeColorPaneFocusGlow
    "Линия принтов",  // ThemeColorPrintsLine
    "Ось",  // ThemeColorAxis
    "Текст",  // ThemeColorText
    "Выделение текста",  // ThemeColorTextHighlight
    "Текст ценовой метки",  // ThemeColorPriceLabelText
    "Линия перекрестия",  // ThemeColorCrosshairLine
    "Текст перекрестия",  // ThemeColorCrosshairText
    "Фон перекрестия",  // ThemeColorCrosshairBackground
    "Объём: рост",  // ThemeColorVolumeGrowing
    "Объём: падение",  // ThemeColorVolumeFalling
    "Фон",  // ThemeFieldBackground
    "Граница",  // ThemeFieldBorder
    "Успех",  // ThemeFieldSuccess
    "Ошибка",  // ThemeFieldError
    "Фон при наведении",  // ThemeFieldHoveredBackground
    "Текст при наведении",  // ThemeFieldHoveredText
    "Фон при нажатии",  // ThemeFieldPressedBackground
    "Фон неактивного",  // ThemeFieldDisabledBackground
    "Текст неактивного",  // ThemeFieldDisabledText
    "Фон активного",  // ThemeFieldActiveBackground
    "Текст активного",  // ThemeFieldActiveText
    "Фон активного при наведении",  // ThemeFieldActiveHoveredBackground
    "Фон неактивной",  // ThemeFieldInactiveBackground
    "Текст неактивной",  // ThemeFieldInactiveText
    "Иконка",  // ThemeFieldIcon
    "Иконка при наведении",  // ThemeFieldIconHover
    "Заполнитель",  // ThemeFieldPlaceholder
    "Выделение текста",  // ThemeFieldTextSelection
    "Иконка галочки",  // ThemeFieldIconCheckmark
    "Фон включённого",  // ThemeFieldBackgroundOn
    "Фон выключенного",  // ThemeFieldBackgroundOff
    "Ползунок включённого",  // ThemeFieldKnobOn
    "Ползунок выключенного",  // ThemeFieldKnobOff
    "Обычный текст",  // ThemeFieldDefaultText
    "Ручка",  // ThemeFieldHandle
    "Текст выбранного",  // ThemeFieldSelectedText
    "Фон выбранного",  // ThemeFieldSelectedBackground
    "Дорожка",  // ThemeFieldTrack
    "Бегунок",  // ThemeFieldScroller
    "Прокрутка при наведении",  // ThemeFieldScrollbarHover
    "Прокрутка при перетаскивании",  // ThemeFieldScrollbarWhileDragging
    "Полоса",  // ThemeFieldBar
    "Фон зоны сброса",  // ThemeFieldDropRegionBackground
    "Граница зоны сброса",  // ThemeFieldDropRegionBorder
    "Захваченный разделитель",  // ThemeFieldPickedSplitter
    "Разделитель при наведении",  // ThemeFieldHoveredSplitter
    "Подключено",  // ThemeFieldConnected
    "Отключено",  // ThemeFieldDisconnected
    "Нет подключения",  // ThemeFieldNoConnection
    "Фон окна в фокусе",  // ThemeFieldFocusedWindowBackground
    "Текст «не найдено»",  // ThemeFieldNotFoundText
    "Пустой уровень",  // ThemeFieldEmptyLevel
    "Рулетка",  // ThemeFieldRoulette
    "Строка под курсором",  // ThemeFieldHoveredRow
    "Подсказка хоткея",  // ThemeFieldHotkeyHint
    "Покупка",  // ThemeFieldBuy
    "Граница покупки",  // ThemeFieldBuyBorder
    "Продажа",  // ThemeFieldSell
    "Граница продажи",  // ThemeFieldSellBorder
    "Фон нижней панели",  // ThemeFieldBottomBarBackground
    "Текст объёма нижней панели",  // ThemeFieldBottomBarVolumeText
    "Текст времени нижней панели",  // ThemeFieldBottomBarTimeText
    "Фон метки таймфрейма",  // ThemeFieldTimeframeLabelBackground
    "Текст метки таймфрейма",  // ThemeFieldTimeframeLabelText
    "Текст без позиции",  // ThemeFieldTextNoPosition
    "Положительный текст",  // ThemeFieldPositiveText
    "Положительный фон",  // ThemeFieldPositiveBackground
    "Отрицательный текст",  // ThemeFieldNegativeText
    "Отрицательный фон",  // ThemeFieldNegativeBackground
    "Нейтральный текст",  // ThemeFieldNeutralText
    "Нейтральный фон",  // ThemeFieldNeutralBackground
    "Рост / плюс",  // ThemeFieldUpPositive
    "Падение / минус",  // ThemeFieldDownNegative
    "Измерение вверх",  // ThemeFieldMeasureUp
    "Измерение вниз",  // ThemeFieldMeasureDown
    "Текст измерения",  // ThemeFieldMeasureText
    "Нейтральный",  // ThemeFieldNeutral
    "Шапка",  // ThemeFieldHeader
    "Подсветка",  // ThemeFieldHighlight
    "Предупреждение",  // ThemeFieldWarning
    "Информация",  // ThemeFieldInfo
    "Спот",  // ThemeFieldSpot
    "Фьючерсы",  // ThemeFieldFutures
    "Форекс",  // ThemeFieldForex
    "Мосбиржа",  // ThemeFieldMoex
    "Звуки включены",  // SoundMasterSwitch
    "События",  // SoundEvents
    "Свои звуки",  // SoundCustomSounds
    "Положите файл .mp3 / .wav / .ogg с именем события (имя рядом с названием события в его строке) в эту папку — он заменит встроенный звук после перезапуска.",  // SoundCustomHint
    "Открыть папку",  // SoundOpenFolder
    "Пороги",  // SoundThresholds
    "Ордер исполнен",  // SoundOrderFilled
    "Ордер выставлен",  // SoundOrderPlaced
    "Ордер снят",  // SoundOrderCanceled
    "Пересечён ценовой уровень",  // SoundPriceLevelCrossed
    "Пересечён сигнальный уровень",  // SoundSignalLevelCrossed
    "Крупная сделка",  // SoundLargeTradeDetected
    "Скачок спреда",  // SoundSpreadJump
    "Условный ордер исполнен",  // SoundConditionalFilled
    "Крупный объём в стакане",  // SoundLargeBookVolume
    "Мин. размер крупной сделки",  // SoundLargeTradeMinSize
    "Порог скачка спреда",  // SoundSpreadJumpThreshold
    "Мин. крупный объём в стакане",  // SoundLargeBookVolumeMin
    "Выставлен лимит",  // SoundPlacedLimit
    "Выставлен маркет",  // SoundPlacedMarket
    "Выставлен стоп",  // SoundPlacedStop
    "Выставлен отложенный ордер",  // SoundPlacedPending
    "Выставлен трейлинг",  // SoundPlacedTrailing
    "Ордер отклонён",  // SoundOrderRejected
    "Отмена не удалась",  // SoundCancelFailed
    "Потеряно соединение с биржей",  // SoundExchangeConnectionLost
    "Соединение с биржей восстановлено",  // SoundExchangeConnectionRestored
    "Ошибка аутентификации",  // SoundAuthenticationFailed
    "Сигнал таймфрейма",  // SoundAlarm
    "Крупный объём 1",  // SoundLargeVolume1
    "Крупный объём 2",  // SoundLargeVolume2
    "Валюта котировки",  // SoundQuoteCcy
    "Биржа",  // ConnectionListExchange
    "Тип",  // ConnectionListType
    "Название",  // ConnectionListName
    "Прокси",  // ConnectionListProxy
    "Спот + Фьючерсы",  // ConnectionListSpotFutures
    "Спот",  // ConnectionListSpot
    "Фьючерсы",  // ConnectionListFutures
    "Новое подключение",  // ConnectionListNew
    "Экспорт",  // ConnectionListExport
    "Импорт",  // ConnectionListImport
    "Добавить",  // ConnectionListAdd
    "Рыночные данные",  // ConnectionListMarketData
    "Кластер-ячейки отображаются внутри стакана (переключатель — иконка с барами в шапке пейна). Шаг цены ячейки привязан к масштабу стакана: zoom стакана делает ячейки крупнее. Правый клик на кластере — смена режима отображения.",  // ClusterHint
    "Кластер включён по умолчанию",  // ClusterOnByDefault
    "Таймфрейм",  // ClusterTimeFrame
    "Значения в",  // ClusterValuesIn
    "Порог дисбаланса",  // ClusterImbalanceThreshold
    "Мин. объём дисбаланса",  // ClusterImbalanceMinVolume
    "Мин. длина серии дисбалансов",  // ClusterStackedMinLength
    "Баров истории",  // ClusterHistoryBars
    "Скрывать объём меньше",  // ClusterHideVolumeBelow
    "Ширина ячейки",  // ClusterCellWidth
    "Ширина панели",  // ClusterPaneWidth
    "Автомасштаб объёма",  // ClusterAutoVolumeScale
    "Кластер",  // ClusterTitle
    "Тип",  // ClusterType
    "Тип по умолчанию",  // ClusterDefaultType
    "Bid + Ask",  // ClusterBidPlusAsk
    "Дельта",  // ClusterDelta
    "Bid × Ask",  // ClusterBidTimesAsk
    "Bid − Ask",  // ClusterBidMinusAsk
    "Переопределено для этого стакана",  // ClusterOverridden
    "Сбросить к общим",  // ClusterResetToGlobal
    "Стакан",  // PaneKindOrderBook
    "График",  // PaneKindChart
    "Таблица",  // PaneKindTable
    "Список тикеров",  // PaneKindWatchlist
    "Авто-ордера",  // PaneKindAutoOrders
    "Ордер-блок",  // PaneKindOrderBlock
    "Аналитика",  // PaneKindAnalysis
    "Скринер",  // PaneKindScreener
    "ФинРез",  // PaneKindFinRes
    "Пустая",  // PaneKindEmpty
    "Биржа",  // WatchlistExchangePlaceholder
    "Поиск…",  // WatchlistSearchPlaceholder
    "Тикер",  // WatchlistSymbol
    "Изм. 24ч",  // WatchlistChange24h
    "Объём 24ч",  // WatchlistVolume24h
    "Цена",  // WatchlistPrice
    "Выберите биржу",  // WatchlistSelectExchange
    "Нет совпадений",  // WatchlistNoMatches
    "Загрузить ещё",  // WatchlistLoadMore
    "Фильтры",  // WatchlistFilters
    "Колонки",  // WatchlistColumns
    "Сначала выберите биржу",  // WatchlistSelectExchangeFirst
    "Фильтр по цене",  // WatchlistPriceFilter
    "Фильтр по валюте котировки",  // WatchlistQuoteFilter
    "Все",  // WatchlistAll
    "Мин.",  // WatchlistMin
    "Макс.",  // WatchlistMax
    "Только избранное",  // WatchlistFavoritesOnly
    "Сбросить фильтры",  // WatchlistResetFilters
    "Smart",  // AutoOrderSmart
    "Интервал",  // AutoOrderInterval
    "сек",  // AutoOrderSec
    "Объём",  // AutoOrderVolume
    "Спред",  // AutoOrderSpread
    "Пинг",  // AutoOrderPing
    "мс",  // AutoOrderMs
    "Прайс-левел",  // AutoOrderPriceLevel
    "Финиш",  // AutoOrderFinish
    "MxV, в $",  // AutoOrderMaxVol
    "MnV, в $",  // AutoOrderMinVol
    "Лимит очереди",  // AutoOrderQueueLimit
    "Смарт: объём берётся из стакана главной биржи",  // AutoOrderSmartHint
    "На спред-паузе второстепенные торгуют объёмом из графы Объём",  // AutoOrderSpreadPauseHint
    "Синхронный интервал: один рандом на раунд для всех бирж",  // AutoOrderSyncedHint
    "Компенсация пинга: сдвиг выстрелов главной, мс",  // AutoOrderPingHint
    "Финиш: стоп, когда позиция главной меньше порога",  // AutoOrderFinishHint
    "MxV: потолок объёма заявки главной биржи в $ в смарт-режиме",  // AutoOrderMaxVolHint
    "MnV: нижний порог объёма заявки главной биржи в $ в смарт-режиме",  // AutoOrderMinVolHint
    "Прайс-левел: торговать только пока цена по нужную сторону от уровня",  // AutoOrderPriceLevelHint
    "Баланс позиций по линкованным биржам",  // AutoOrderBalanceHint
    "Авто-ратио: подобрать жёлтым множители, чтобы выйти в ноль вместе с главной",  // AutoOrderAutoRatioHint
    "Подключения главной: S — все разом поровну, Q — очередь до лимита",  // AutoOrderConnectionsHint
    "Отправить в облако",  // AutoOrderSendToCloud
    "Передать в облако",  // AutoOrderHandOver
    "Забрать из облака",  // AutoOrderTakeBack
    "Остановить в облаке",  // AutoOrderStopInCloud
    "Покупка",  // CaptureBuy
    "Продажа",  // CaptureSell
    "Стоп",  // CaptureStop
    "Дистанция",  // CaptureDistance
    "Порог",  // CaptureThreshold
    "Синхр.",  // CaptureSync
    "Объём",  // CaptureVolume
    "Buy:",  // CaptureBuyLabel
    "Sell:",  // CaptureSellLabel
    "Старт",  // CaptureStart
    "Остановить",  // CaptureStopButton
    "ФинРез",  // HeaderFinRes
    "Аналитика",  // HeaderAnalysis
    "Снять все ордера",  // HeaderCancelAll
    "Сбросить всё",  // HeaderResetAll
    "Уведомления",  // HeaderNotifications
    "Подключение",  // HeaderConnection
    "Настройки",  // HeaderSettings
    "Открыть папку логов",  // HeaderOpenLogsFolder
    "Версия",  // HeaderVersion
    "Доступно обновление",  // HeaderUpdateAvailable
    "Обновить",  // HeaderUpdate
    "Обновляется…",  // HeaderUpdating
    "Прямое соединение заблокировано — подбираем прокси. Не закрывайте окно.",  // HeaderProxyPicking
    "Соединение оборвалось — пробуем другой сервер. Не закрывайте окно.",  // HeaderConnectionDropped
    "маршрут",  // HeaderRoute
    "из",  // HeaderOf
    "через прокси",  // HeaderViaProxy
    "напрямую",  // HeaderDirect
    "Заблокировать торговлю",  // HeaderLockTrading
    "Разблокировать торговлю",  // HeaderUnlockTrading
    "Настройки",  // PaneMenuSettings
    "Кластер",  // PaneMenuCluster
    "График",  // PaneMenuChart
    "Плечо",  // PaneMenuLeverage
    "SML — Smart Level",  // PaneMenuSmartLevel
    "Глубина пула: перпы торгуются против пассивного пула, публичного стакана нет. Уровни — оставшаяся ёмкость по цене пула; принты и свои ордера настоящие.",  // PaneMenuPoolDepthHint
    "Разделить по вертикали",  // PaneSplitVertically
    "Разделить по горизонтали",  // PaneSplitHorizontally
    "Добавить колонку",  // PaneAppendColumn
    "Развернуть",  // PaneMaximize
    "Восстановить",  // PaneRestore
    "Закрыть",  // PaneClose
    "Показать панель рисования",  // PaneShowDrawingsPanel
    "Скрыть панель рисования",  // PaneHideDrawingsPanel
    "Показать объём",  // PaneShowVolume
    "Скрыть объём",  // PaneHideVolume
    "Добавить инструмент спреда",  // PaneAddSpreadInstrument
    "Выйти из режима спреда",  // PaneExitSpreadMode
    "Перекрестие",  // DrawingCross
    "Стрелка",  // DrawingArrow
    "Трендовая линия",  // DrawingTrendLine
    "Луч",  // DrawingRay
    "Горизонтальная линия",  // DrawingHorizontalLine
    "Горизонтальный луч",  // DrawingHorizontalRay
    "Вертикальная линия",  // DrawingVerticalLine
    "Перекрёстная линия",  // DrawingCrossLine
    "Пользовательский уровень",  // DrawingUserLevel
    "Прямоугольник",  // DrawingRectangle
    "Измерение",  // DrawingMeasure
    "Заблокировать все",  // DrawingLockAll
    "Разблокировать все",  // DrawingUnlockAll
    "Удалить все",  // DrawingClearAll
    "Закрепить панель",  // DrawingPinToolbar
    "Открепить панель",  // DrawingUnpinToolbar
    "Цвет",  // DrawingColorLabel
    "Толщина",  // DrawingWidth
    "Стиль",  // DrawingStyle
    "Заблокировать",  // DrawingLock
    "Разблокировать",  // DrawingUnlock
    "Удалить",  // DrawingRemove
    "Перетащить панель",  // DrawingDragPanel
    "Линия",  // DrawingLine
    "Пунктирная линия",  // DrawingDashedLine
    "Точечная линия",  // DrawingDottedLine
    "бар",  // UnitBarOne
    "бара",  // UnitBarFew
    "баров",  // UnitBarMany
    "д",  // UnitDay
    "ч",  // UnitHour
    "м",  // UnitMinute
    "Все биржи",  // ResetSettingsAllExchanges
    "Сброс настроек",  // ResetSettingsTitle
    "Сбросить",  // ResetSettingsConfirmReset
    "Отмена",  // ResetSettingsCancel
    "Все биржи: вернуть настройки Стакан/Принт/Кластер/График к значениям по умолчанию. Биржа: убрать её отдельные настройки и вернуться к общим. Рабочие объёмы не сбрасываются",  // ResetSettingsHint
    "Стакан",  // ResetSettingsOrderBook
    "Принт",  // ResetSettingsPrint
    "Кластер",  // ResetSettingsCluster
    "График",  // ResetSettingsChart
    "Личные настройки стакана",  // ResetSettingsPersonalBook
    "Сделки",  // TableKindTrades
    "Позиции",  // TableKindPositions
    "Балансы",  // TableKindBalances
    "Аккаунт",  // AnalysisAccount
    "Баланс",  // AnalysisBalance
    "Нет подключённых аккаунтов",  // AnalysisNoConnectedAccounts
    "Нет сделок за период",  // AnalysisNoTrades
    "Снимков баланса пока нет",  // AnalysisNoSnapshots
    "Все",  // AnalysisAll
    "Ни одного",  // AnalysisNone
    "Эквити",  // AnalysisEquity
    "Статистика",  // AnalysisStatistics
    "Комиссии",  // AnalysisFees
    "Доходность",  // AnalysisReturn
    "Доля прибыльных",  // AnalysisWinRate
    "Профит-фактор",  // AnalysisProfitFactor
    "Ср. прибыль",  // AnalysisAvgWin
    "Ср. убыток",  // AnalysisAvgLoss
    "Загрузка…",  // AnalysisLoading
    "Итоговый PnL",  // AnalysisTotalPnl
    "Настроить",  // AnalysisConfigure
    "Биржа не предоставляет данные стакана на споте",  // PaneEmptyNoSpotBook
    "Биржа не предоставляет данные графика на споте",  // PaneEmptyNoSpotChart
    "Системные",  // NotificationsSystem
    "Торговые",  // NotificationsTrading
    "Скринер",  // NotificationsScreener
    "Нет уведомлений",  // NotificationsNoNotifications
    "Очистить",  // NotificationsClearAll
    "Brush",  // ScreenerModeRude
    "Density",  // ScreenerModeDensity
    "Prints IP",  // ScreenerModePrints
    "Сторона",  // PrintsSide
    "Объём, $",  // PrintsVolumeUsd
    "Принты",  // PrintsTitle
    "Все",  // PrintsAll
    "Фильтры",  // PrintsFilters
    "Экспорт сохраняет фильтры ленты принтов (биржи, мин. объём, окно времени, сортировку) и настройки колонок (видимость, порядок, ширины) в .ron-файл. Импорт полностью заменяет текущие настройки содержимым файла.",  // PrintsExportHint
    "Закрепить ширину",  // ScreenerLockWidth
    "Скрыть USDT",  // ScreenerHideUsdt
    "Поиск",  // ScreenerSearch
    "Фильтры плотностей",  // ScreenerFiltersTitle
    "Общие",  // ScreenerCommon
    "Индивидуальные",  // ScreenerIndividual
    "Чёрный список",  // ScreenerBlacklist
    "Экспорт",  // ScreenerExport
    "Вид",  // ScreenerView
    "Охват",  // ScreenerScope
    "Все капитализации",  // ScreenerAllCaps
    "Фьючерсы",  // ScreenerFutures
    "Спот",  // ScreenerSpot
    "Смарт-уровень",  // ScreenerSmartLevel
    "Сбросить избранное",  // ScreenerResetFavorites
    "Сбросить фильтры",  // ScreenerResetFilters
    "Сбросить смарт-уровни",  // ScreenerResetSmartLevels
    "Колонки",  // ScreenerColumns
    "Нач., $",  // ScreenerInitUsd
    "Тек., $",  // ScreenerCurrUsd
    "Мин. ×",  // ScreenerMinTimes
    "× сред.",  // ScreenerTimesAvg
    "Съедено, %",  // ScreenerEatenPercent
    "Дист., %",  // ScreenerDistPercent
    "Касание",  // ScreenerTouch
    "Время жизни, с",  // ScreenerLifetimeSec
    "Сторона",  // ScreenerSide
    "Статус",  // ScreenerStatus
    "Событие",  // ScreenerEvent
    "Мин.",  // ScreenerMin
    "Макс.",  // ScreenerMax
    "Бид",  // ScreenerBid
    "Аск",  // ScreenerAsk
    "живой",  // ScreenerStatusAlive
    "уменьш.",  // ScreenerStatusReduced
    "мёртвый",  // ScreenerStatusDead
    "новый",  // ScreenerEventNew
    "обновл.",  // ScreenerEventUpdate
    "касание",  // ScreenerEventTouched
    "уменьш.",  // ScreenerEventReduced
    "мёртвый",  // ScreenerEventDead
    "восст.",  // ScreenerEventReappeared
    "Создать фильтр для",  // ScreenerCreateFilter
    "Сохранить тикер",  // ScreenerSaveTicker
    "Отдельные монеты",  // ScreenerIndividualCoins
    "Скрыть чёрный список",  // ScreenerHideBlacklist
    "Добавить инструмент",  // ScreenerAddInstrument
    "Добавить в чёрный список",  // ScreenerAddBlacklist
    "Сбросить чёрный список",  // ScreenerResetBlacklist
    "В чёрном списке",  // ScreenerBlacklisted
    "Экспорт / импорт",  // ScreenerExportImport
    "Экспорт сохраняет все фильтры плотностей — Общие, Индивидуальные, Чёрный список, видимость бирж, избранное — в .ron-файл. Импорт полностью заменяет текущие фильтры содержимым файла.",  // ScreenerExportHint
    "Выгрузить фильтры",  // ScreenerExportFilters
    "Загрузить фильтры",  // ScreenerImportFilters
    "Фильтры выгружены",  // ScreenerFiltersExported
    "Фильтры загружены",  // ScreenerFiltersImported
    "Ошибка экспорта",  // ScreenerExportFailed
    "Ошибка импорта",  // ScreenerImportFailed
    "Время",  // DensityColumnTime
    "Биржа",  // DensityColumnExchange
    "Сторона",  // DensityColumnSide
    "Цена",  // DensityColumnPrice
    "Начальный, $",  // DensityColumnInitialUsd
    "Текущий, $",  // DensityColumnCurrentUsd
    "Средний, $",  // DensityColumnAvgUsd
    "Съедено, %",  // DensityColumnEatenPercent
    "Дистанция, %",  // DensityColumnDistancePercent
    "Время жизни",  // DensityColumnLifetime
    "Статус",  // DensityColumnStatus
    "Касание",  // DensityColumnTouch
    "Событие",  // DensityColumnEvent
    "Объём сделок",  // DensityColumnTradeQty
    "Прошлая жизнь",  // DensityColumnPrevLife
    "Биржа",  // DensityHeaderExch
    "Тикер",  // DensityHeaderSymbol
    "Нач. $",  // DensityHeaderInitUsd
    "Тек. $",  // DensityHeaderCurrUsd
    "Ср. $",  // DensityHeaderAvgUsd
    "Дист.",  // DensityHeaderDist
    "Биржа",  // RudeExchange
    "Тег",  // RudeTag
    "Спред, %",  // RudeSpreadPercent
    "Объём/мин, $",  // RudeVolPerMinUsd
    "PnL/мин, $",  // RudePnlPerMinUsd
    "ёрш",  // RudeTagYorsh
    "не-ёрш",  // RudeTagNonYorsh
    "уник.",  // RudeTagUnique
    "флэт",  // RudeTagFlat
    "с фьюч.",  // RudeTagHasFutures
    "Источник",  // RudeColumnSource
    "Биржа",  // RudeColumnExchange
    "Теги",  // RudeColumnTags
    "Спред",  // RudeColumnSpread
    "Объём в минуту",  // RudeColumnVolPerMin
    "PnL в минуту",  // RudeColumnPnlPerMin
    "Время",  // RudeColumnTime
    "Ист.",  // RudeHeaderSrc
    "Тикер",  // RudeHeaderSymbol
    "Биржа",  // RudeHeaderExchange
    "Теги",  // RudeHeaderTags
    "Спред",  // RudeHeaderSpread
    "Об./м $",  // RudeHeaderVolPerMinUsd
    "PnL/м $",  // RudeHeaderPnlPerMinUsd
};

constinit const std::array<std::string_view, kTextKeyCount> kKeyNames = {
    "SettingsTitle",
    "SettingsTabAdvanced",
    "SettingsTabConnections",
    "SettingsTabProxy",
    "SettingsTabOrderBook",
    "SettingsTabPrint",
    "SettingsTabCluster",
    "SettingsTabChart",
    "SettingsTabHotkeys",
    "SettingsTabThemes",
    "SettingsTabInterface",
    "SettingsTabSounds",
    "SettingsTabTrading",
    "SettingsTabPrints",
    "SettingsTabReferral",
    "SettingsTabFunctions",
    "ReferralProgram",
    "ReferralHint",
    "ReferralSpot",
    "ReferralFutures",
    "BrowserOpenFailed",
    "CloudSection",
    "CloudTerminalLink",
    "CloudLinkHint",
    "CloudLinkCode",
    "CloudLink",
    "CloudLinked",
    "CloudUnlink",
    "CloudTerminalLinked",
    "CloudTerminalUnlinked",
    "CloudDeviceUnknown",
    "CloudLinkFirst",
    "CloudSent",
    "CloudExchangeKeys",
    "CloudKeysAutoHint",
    "CloudConnectionsForCloud",
    "CloudInCloudLabel",
    "CloudRefresh",
    "CloudSendKeysNow",
    "CloudRemoveKeys",
    "CloudKeysSent",
    "CloudKeysRemoved",
    "CloudNotTradedSuffix",
    "CloudNothingToSend",
    "CloudStopEverything",
    "CloudConfirmStop",
    "CloudCancel",
    "CloudStopRequestedAll",
    "CloudTitle",
    "CloudStateStopped",
    "CloudStateStarting",
    "CloudStateRunning",
    "CloudStateError",
    "CloudDocumentDeleted",
    "CloudNoKeysSuffix",
    "CloudStopFirst",
    "CloudStillRunning",
    "CloudStopNotConfirmed",
    "CloudDocumentChanged",
    "CloudSettingsUpdated",
    "CloudPullFailed",
    "CloudSymbolChangedSuffix",
    "CloudSymbolApplyFailed",
    "CloudOtherMarket",
    "CloudHandedOver",
    "CloudTakenBack",
    "CloudStopRequested",
    "ConnectionsAdd",
    "ConnectionsCurrent",
    "ConnectionsTitle",
    "ConnectionsProxy",
    "ConnectionsLighterHint",
    "ConnectionsSignerMissing",
    "ConnectionsDownloadSigner",
    "ConnectionsDownloading",
    "ConnectionsProxyFallbackHint",
    "ConnectionsTokyoProxyHint",
    "ConnectionsPolymarketHint",
    "ConnectionsEdgexHint",
    "ConnectionsXpbeeHint",
    "ConnectionsOpenCtraderDashboard",
    "ConnectionsOauthHint",
    "ConnectionsAlorHint",
    "ConnectionsOpenAlorPortal",
    "GeneralLanguage",
    "GeneralTime",
    "GeneralScreen",
    "GeneralRefreshRate",
    "GeneralTimeZone",
    "GeneralShow",
    "GeneralAlarm",
    "GeneralTimeframeAlarm",
    "GeneralAlarm15m",
    "GeneralAlarm30m",
    "GeneralAlarm1h",
    "GeneralAlarm4h",
    "GeneralCompactAccountLabels",
    "GeneralAccountLabelLength",
    "GeneralCompactTablePrices",
    "GeneralCompactTableVolumes",
    "TableDate",
    "TableTime",
    "TableExchange",
    "TableConnection",
    "TableSymbol",
    "TableDirection",
    "TablePrice",
    "TableQuantity",
    "TableSide",
    "TableAvgPrice",
    "TableVolUsd",
    "TableFee",
    "TableFunding",
    "TablePercent",
    "TableType",
    "TableAsset",
    "TableShowOtherCoins",
    "TableHideBalancesBelow",
    "TableAmount",
    "TableBalance",
    "TableAvailable",
    "TableInPosition",
    "TableOrders",
    "TableGrouping",
    "TableFilters",
    "TableVisibility",
    "TableGroupBy",
    "TableCompactSymbols",
    "TableCompactPrices",
    "TableCompactVolumes",
    "TableMergeByOrder",
    "TableHideCoinsBelow",
    "ErrorReportsSend",
    "ErrorReportsHint",
    "InterfaceClockFont",
    "InterfaceClock",
    "InterfaceSubsecondDigits",
    "InterfaceScale",
    "InterfaceUiScale",
    "InterfaceBookFont",
    "InterfaceTabLabels",
    "InterfaceChartScale",
    "InterfaceWorkingVolumesPanel",
    "InterfaceCompressionIndex",
    "InterfaceMarketData",
    "InterfacePositionInfo",
    "InterfaceLimitOrdersTotal",
    "InterfaceClusterFont",
    "BackupTitle",
    "BackupExportHintStart",
    "BackupExportHintEnd",
    "BackupImportHint",
    "BackupExportSettings",
    "BackupImportSettings",
    "MarketsRefreshTickers",
    "MarketsTickerSearch",
    "MarketsConnection",
    "BackupWhatToExport",
    "BackupConnections",
    "BackupSettings",
    "BackupThemes",
    "BackupScreener",
    "BackupExportSelected",
    "BackupPreset",
    "BackupPresetAuthor",
    "BackupPresetHint",
    "BackupWhatToApply",
    "BackupTabsWindows",
    "BackupApplySelected",
    "SectionDisplay",
    "SectionAdditionalInfo",
    "SectionBehavior",
    "FunctionsUnique",
    "FunctionsSmartLevel",
    "LocalApiTitle",
    "LocalApiServer",
    "LocalApiHint",
    "LocalApiPort",
    "LocalApiStatus",
    "LocalApiOff",
    "LocalApiStarting",
    "LocalApiListening",
    "LocalApiStartFailed",
    "LocalApiOpenTickerIn",
    "LocalApiAskEveryTime",
    "LocalApiNewTab",
    "LocalApiLink",
    "LocalApiExample",
    "LocalApiOpenTicker",
    "LocalApiRememberMyChoice",
    "LocalApiNoLinkedPanes",
    "LocalApiNotConnected",
    "LocalApiTickerNotFound",
    "LocalApiPortBusy",
    "LocalApiPortTooLow",
    "SmlPercent",
    "SmlHint",
    "SmlVolume",
    "SmlStopLossPercent",
    "SmlStopLossPlaced",
    "SmlStopLossNotPlaced",
    "SmlAutoStopUnavailable",
    "SmlLong",
    "SmlShort",
    "SmlFired",
    "SmlBuySent",
    "SmlSellSent",
    "SmlOrderNotSent",
    "OrderErrorWouldTrigger",
    "OrderErrorInsufficientBalance",
    "OrderErrorNotFound",
    "OrderErrorBelowMinimum",
    "OrderErrorReduceOnly",
    "OrderErrorStep",
    "OrderErrorPriceRange",
    "OrderErrorRateLimit",
    "OrderErrorAuthorization",
    "OrderErrorClock",
    "OrderErrorStopExists",
    "OrderErrorHedgeMode",
    "OrderErrorNetwork",
    "OrderErrorRegion",
    "PaneSettingVolumeScale",
    "PaneSettingUnits",
    "PaneSettingFilters",
    "PaneSettingLargePrint",
    "PaneSettingData",
    "PaneSettingImbalance",
    "PaneSettingAppearance",
    "PaneSettingSizes",
    "PaneSettingFontSizes",
    "PaneSettingInterfaceGroup",
    "PaneSettingCompactness",
    "PaneSettingSizeLabel",
    "PaneSettingPrivacy",
    "PaneSettingDepth",
    "PaneSettingScrollStep",
    "PaneSettingAutoCenterThreshold",
    "PaneSettingValuesIn",
    "PaneSettingPrintsValuesIn",
    "PaneSettingPrintsHistory",
    "PaneSettingHidePrintsBelow",
    "PaneSettingHidePrintsKeepGaps",
    "PaneSettingHidePrintSumBelow",
    "PaneSettingAggregatePrints",
    "PaneSettingOrderValuesIn",
    "PaneSettingPositionValuesIn",
    "PaneSettingVolumeColumnWidth",
    "PaneSettingRightOfPriceWidth",
    "PaneSettingVolumeFillMode",
    "PaneSettingVolumeFill",
    "PaneSettingManualSuffix",
    "PaneSettingLargeVolume1",
    "PaneSettingLargeVolume2",
    "PaneSettingLvSoundLimit",
    "PaneSettingCompactPrices",
    "PaneSettingCancelButtonPosition",
    "PaneSettingLeft",
    "PaneSettingRight",
    "PaneSettingDecimalPlaces",
    "PaneSettingIntermediateLevelsMultiplier",
    "PaneSettingMainLevelsMultiplier",
    "PaneSettingBoldMainLevels",
    "PaneSettingFunding",
    "PaneSettingPrintIcon",
    "PaneSettingPrintFont",
    "PaneSettingLargePrintIcon",
    "PaneSettingPrintDecimals",
    "PaneSettingCompactVolumes",
    "PaneSettingVolumeRuler",
    "PaneSettingDynamicRescale",
    "PaneSettingArbitrageBinding",
    "PaneSettingSml",
    "PaneSettingAutoStopLoss",
    "PaneSettingAutoStopHint",
    "PaneSettingOrderType",
    "PaneSettingLimit",
    "PaneSettingMarket",
    "PaneSettingVolumeBarPercentile",
    "PaneSettingSoundAlert",
    "PaneSettingBigPrintSound",
    "PaneSettingLargePrintVolumeSound",
    "PaneSettingConnectionLabel",
    "PaneSettingEnableSlTpTrailing",
    "PaneSettingSlTpExitVolume",
    "PaneSettingSlTpDistance",
    "PaneSettingLimitOrderPosition",
    "PaneSettingCenter",
    "PaneSettingRightSide",
    "PaneSettingVolumes",
    "PaneSettingDefault",
    "PaneSettingWorkingVolume",
    "PaneSettingLevelsLabel",
    "PaneSettingDefaultTimeframe",
    "PaneSettingTopPadding",
    "PaneSettingBottomPadding",
    "PaneSettingVolumeHoverTooltip",
    "PaneSettingMyTradesOnChart",
    "PaneSettingLastTradesToShow",
    "PaneSettingShowPosition",
    "PaneSettingHintDepth",
    "PaneSettingHintScrollStep",
    "PaneSettingHintAutoCenter",
    "PaneSettingHintDynamicRescale",
    "PaneSettingHintVolumeFillMode",
    "PaneSettingHintPercentile",
    "PaneSettingHintLargeVolume",
    "PaneSettingHintLvSoundLimit",
    "PaneSettingHintArbitrageBinding",
    "PaneSettingHintValuesIn",
    "PaneSettingHintOrderValuesIn",
    "PaneSettingHintPositionValuesIn",
    "PaneSettingHintVolumeRuler",
    "PaneSettingHintFunding",
    "PaneSettingHintKeepGaps",
    "PaneSettingHintPrintSum",
    "PaneSettingHintAggregate",
    "PaneSettingHintPrintIcon",
    "PaneSettingHintPrintFont",
    "PaneSettingHintLargePrint",
    "PaneSettingHintImbalance",
    "PaneSettingHintImbalanceMinVolume",
    "PaneSettingHintStackedImbalance",
    "PaneSettingHintHistoryBars",
    "PaneSettingHintHideVolume",
    "PaneSettingAllowedRange",
    "HotkeysCommon",
    "HotkeysTrading",
    "HotkeysScaling",
    "HotkeysLevels",
    "HotkeysTab",
    "HotkeysPane",
    "HotkeysChart",
    "HotkeysMarketOrder",
    "HotkeysLimitOrder",
    "HotkeysStopOrders",
    "HotkeysAllWindows",
    "HotkeysAdditionalFunctions",
    "HotkeysBuy",
    "HotkeysSell",
    "HotkeysLeftClick",
    "HotkeysRightClick",
    "HotkeysNone",
    "HotkeysInUse",
    "ThemeEditorHint",
    "ThemeEditorSaveTheme",
    "ThemeEditorResetSaved",
    "ThemeEditorSearchFields",
    "ThemeEditorPalette",
    "ThemeEditorComponents",
    "ThemeEditorOverridden",
    "ThemeEditorResetDerived",
    "PaletteGroupSurfaces",
    "PaletteGroupBorders",
    "PaletteGroupText",
    "PaletteGroupAccent",
    "PaletteGroupStatus",
    "PaletteGroupMarket",
    "PaletteWindowBackground",
    "PaletteWindowBackgroundHint",
    "PalettePaneBackground",
    "PalettePaneBackgroundHint",
    "PaletteRaisedSurfaces",
    "PaletteRaisedSurfacesHint",
    "PaletteInputBackground",
    "PaletteInputBackgroundHint",
    "PaletteHoverHighlight",
    "PaletteHoverHighlightHint",
    "PaletteScrim",
    "PaletteScrimHint",
    "PaletteBorders",
    "PaletteBordersHint",
    "PaletteInputBorders",
    "PaletteInputBordersHint",
    "PaletteFocus",
    "PaletteFocusHint",
    "PalettePrimaryText",
    "PalettePrimaryTextHint",
    "PaletteSecondaryText",
    "PaletteSecondaryTextHint",
    "PaletteMutedText",
    "PaletteMutedTextHint",
    "PaletteDisabledText",
    "PaletteDisabledTextHint",
    "PaletteTextAccent",
    "PaletteTextAccentHint",
    "PaletteTextPlates",
    "PaletteTextPlatesHint",
    "PaletteAccent",
    "PaletteAccentHint",
    "PaletteAccentHover",
    "PaletteAccentHoverHint",
    "PaletteAccentMuted",
    "PaletteAccentMutedHint",
    "PaletteSuccess",
    "PaletteSuccessHint",
    "PaletteWarning",
    "PaletteWarningHint",
    "PaletteDanger",
    "PaletteDangerHint",
    "PaletteInfo",
    "PaletteInfoHint",
    "PaletteLongBidUp",
    "PaletteLongBidUpHint",
    "PaletteShortAskDown",
    "PaletteShortAskDownHint",
    "PaletteNeutral",
    "PaletteNeutralHint",
    "ThemeComponentBookColors",
    "ThemeComponentChartColors",
    "ThemeComponentPrintsColors",
    "ThemeComponentClusterColors",
    "ThemeComponentPrimaryButton",
    "ThemeComponentSecondaryButton",
    "ThemeComponentDangerButton",
    "ThemeComponentBuyButton",
    "ThemeComponentSellButton",
    "ThemeComponentTabs",
    "ThemeComponentIconButtons",
    "ThemeComponentTextInputs",
    "ThemeComponentCheckbox",
    "ThemeComponentToggler",
    "ThemeComponentPickListField",
    "ThemeComponentPickListMenu",
    "ThemeComponentSecondaryPickListField",
    "ThemeComponentSecondaryPickListMenu",
    "ThemeComponentScrollbar",
    "ThemeComponentProgressBar",
    "ThemeComponentModals",
    "ThemeComponentTooltips",
    "ThemeComponentContextMenu",
    "ThemeComponentPaneSplitters",
    "ThemeComponentWelcomeScreen",
    "ThemeComponentHeader",
    "ThemeComponentHeaderConnection",
    "ThemeComponentHeaderLock",
    "ThemeComponentHeaderTabs",
    "ThemeComponentPanes",
    "ThemeComponentPanesLoading",
    "ThemeComponentPosition",
    "ThemeComponentChartVolume",
    "ThemeComponentTables",
    "ThemeComponentSettings",
    "ThemeComponentToasts",
    "ThemeComponentMarketChips",
    "ThemeColorBid",
    "ThemeColorAsk",
    "ThemeColorBestBid",
    "ThemeColorBestAsk",
    "ThemeColorVolumeBarBid",
    "ThemeColorVolumeBarAsk",
    "ThemeColorPositivePnl",
    "ThemeColorNegativePnl",
    "ThemeColorLimitBuy",
    "ThemeColorLimitSell",
    "ThemeColorStopLoss",
    "ThemeColorTakeProfit",
    "ThemeColorTrailingStop",
    "ThemeColorHorizontalLevel",
    "ThemeColorSignalLevel",
    "ThemeColorSmartLevel",
    "ThemeColorSmlLevel",
    "ThemeColorGridIntermediateLevel",
    "ThemeColorGridMainLevel",
    "ThemeColorLargeVolume1",
    "ThemeColorLargeVolume2",
    "ThemeColorEmptyPrice",
    "ThemeColorPaneFocusGlow",
    "ThemeColorPrintsLine",
    "ThemeColorAxis",
    "ThemeColorText",
    "ThemeColorTextHighlight",
    "ThemeColorPriceLabelText",
    "ThemeColorCrosshairLine",
    "ThemeColorCrosshairText",
    "ThemeColorCrosshairBackground",
    "ThemeColorVolumeGrowing",
    "ThemeColorVolumeFalling",
    "ThemeFieldBackground",
    "ThemeFieldBorder",
    "ThemeFieldSuccess",
    "ThemeFieldError",
    "ThemeFieldHoveredBackground",
    "ThemeFieldHoveredText",
    "ThemeFieldPressedBackground",
    "ThemeFieldDisabledBackground",
    "ThemeFieldDisabledText",
    "ThemeFieldActiveBackground",
    "ThemeFieldActiveText",
    "ThemeFieldActiveHoveredBackground",
    "ThemeFieldInactiveBackground",
    "ThemeFieldInactiveText",
    "ThemeFieldIcon",
    "ThemeFieldIconHover",
    "ThemeFieldPlaceholder",
    "ThemeFieldTextSelection",
    "ThemeFieldIconCheckmark",
    "ThemeFieldBackgroundOn",
    "ThemeFieldBackgroundOff",
    "ThemeFieldKnobOn",
    "ThemeFieldKnobOff",
    "ThemeFieldDefaultText",
    "ThemeFieldHandle",
    "ThemeFieldSelectedText",
    "ThemeFieldSelectedBackground",
    "ThemeFieldTrack",
    "ThemeFieldScroller",
    "ThemeFieldScrollbarHover",
    "ThemeFieldScrollbarWhileDragging",
    "ThemeFieldBar",
    "ThemeFieldDropRegionBackground",
    "ThemeFieldDropRegionBorder",
    "ThemeFieldPickedSplitter",
    "ThemeFieldHoveredSplitter",
    "ThemeFieldConnected",
    "ThemeFieldDisconnected",
    "ThemeFieldNoConnection",
    "ThemeFieldFocusedWindowBackground",
    "ThemeFieldNotFoundText",
    "ThemeFieldEmptyLevel",
    "ThemeFieldRoulette",
    "ThemeFieldHoveredRow",
    "ThemeFieldHotkeyHint",
    "ThemeFieldBuy",
    "ThemeFieldBuyBorder",
    "ThemeFieldSell",
    "ThemeFieldSellBorder",
    "ThemeFieldBottomBarBackground",
    "ThemeFieldBottomBarVolumeText",
    "ThemeFieldBottomBarTimeText",
    "ThemeFieldTimeframeLabelBackground",
    "ThemeFieldTimeframeLabelText",
    "ThemeFieldTextNoPosition",
    "ThemeFieldPositiveText",
    "ThemeFieldPositiveBackground",
    "ThemeFieldNegativeText",
    "ThemeFieldNegativeBackground",
    "ThemeFieldNeutralText",
    "ThemeFieldNeutralBackground",
    "ThemeFieldUpPositive",
    "ThemeFieldDownNegative",
    "ThemeFieldMeasureUp",
    "ThemeFieldMeasureDown",
    "ThemeFieldMeasureText",
    "ThemeFieldNeutral",
    "ThemeFieldHeader",
    "ThemeFieldHighlight",
    "ThemeFieldWarning",
    "ThemeFieldInfo",
    "ThemeFieldSpot",
    "ThemeFieldFutures",
    "ThemeFieldForex",
    "ThemeFieldMoex",
    "SoundMasterSwitch",
    "SoundEvents",
    "SoundCustomSounds",
    "SoundCustomHint",
    "SoundOpenFolder",
    "SoundThresholds",
    "SoundOrderFilled",
    "SoundOrderPlaced",
    "SoundOrderCanceled",
    "SoundPriceLevelCrossed",
    "SoundSignalLevelCrossed",
    "SoundLargeTradeDetected",
    "SoundSpreadJump",
    "SoundConditionalFilled",
    "SoundLargeBookVolume",
    "SoundLargeTradeMinSize",
    "SoundSpreadJumpThreshold",
    "SoundLargeBookVolumeMin",
    "SoundPlacedLimit",
    "SoundPlacedMarket",
    "SoundPlacedStop",
    "SoundPlacedPending",
    "SoundPlacedTrailing",
    "SoundOrderRejected",
    "SoundCancelFailed",
    "SoundExchangeConnectionLost",
    "SoundExchangeConnectionRestored",
    "SoundAuthenticationFailed",
    "SoundAlarm",
    "SoundLargeVolume1",
    "SoundLargeVolume2",
    "SoundQuoteCcy",
    "ConnectionListExchange",
    "ConnectionListType",
    "ConnectionListName",
    "ConnectionListProxy",
    "ConnectionListSpotFutures",
    "ConnectionListSpot",
    "ConnectionListFutures",
    "ConnectionListNew",
    "ConnectionListExport",
    "ConnectionListImport",
    "ConnectionListAdd",
    "ConnectionListMarketData",
    "ClusterHint",
    "ClusterOnByDefault",
    "ClusterTimeFrame",
    "ClusterValuesIn",
    "ClusterImbalanceThreshold",
    "ClusterImbalanceMinVolume",
    "ClusterStackedMinLength",
    "ClusterHistoryBars",
    "ClusterHideVolumeBelow",
    "ClusterCellWidth",
    "ClusterPaneWidth",
    "ClusterAutoVolumeScale",
    "ClusterTitle",
    "ClusterType",
    "ClusterDefaultType",
    "ClusterBidPlusAsk",
    "ClusterDelta",
    "ClusterBidTimesAsk",
    "ClusterBidMinusAsk",
    "ClusterOverridden",
    "ClusterResetToGlobal",
    "PaneKindOrderBook",
    "PaneKindChart",
    "PaneKindTable",
    "PaneKindWatchlist",
    "PaneKindAutoOrders",
    "PaneKindOrderBlock",
    "PaneKindAnalysis",
    "PaneKindScreener",
    "PaneKindFinRes",
    "PaneKindEmpty",
    "WatchlistExchangePlaceholder",
    "WatchlistSearchPlaceholder",
    "WatchlistSymbol",
    "WatchlistChange24h",
    "WatchlistVolume24h",
    "WatchlistPrice",
    "WatchlistSelectExchange",
    "WatchlistNoMatches",
    "WatchlistLoadMore",
    "WatchlistFilters",
    "WatchlistColumns",
    "WatchlistSelectExchangeFirst",
    "WatchlistPriceFilter",
    "WatchlistQuoteFilter",
    "WatchlistAll",
    "WatchlistMin",
    "WatchlistMax",
    "WatchlistFavoritesOnly",
    "WatchlistResetFilters",
    "AutoOrderSmart",
    "AutoOrderInterval",
    "AutoOrderSec",
    "AutoOrderVolume",
    "AutoOrderSpread",
    "AutoOrderPing",
    "AutoOrderMs",
    "AutoOrderPriceLevel",
    "AutoOrderFinish",
    "AutoOrderMaxVol",
    "AutoOrderMinVol",
    "AutoOrderQueueLimit",
    "AutoOrderSmartHint",
    "AutoOrderSpreadPauseHint",
    "AutoOrderSyncedHint",
    "AutoOrderPingHint",
    "AutoOrderFinishHint",
    "AutoOrderMaxVolHint",
    "AutoOrderMinVolHint",
    "AutoOrderPriceLevelHint",
    "AutoOrderBalanceHint",
    "AutoOrderAutoRatioHint",
    "AutoOrderConnectionsHint",
    "AutoOrderSendToCloud",
    "AutoOrderHandOver",
    "AutoOrderTakeBack",
    "AutoOrderStopInCloud",
    "CaptureBuy",
    "CaptureSell",
    "CaptureStop",
    "CaptureDistance",
    "CaptureThreshold",
    "CaptureSync",
    "CaptureVolume",
    "CaptureBuyLabel",
    "CaptureSellLabel",
    "CaptureStart",
    "CaptureStopButton",
    "HeaderFinRes",
    "HeaderAnalysis",
    "HeaderCancelAll",
    "HeaderResetAll",
    "HeaderNotifications",
    "HeaderConnection",
    "HeaderSettings",
    "HeaderOpenLogsFolder",
    "HeaderVersion",
    "HeaderUpdateAvailable",
    "HeaderUpdate",
    "HeaderUpdating",
    "HeaderProxyPicking",
    "HeaderConnectionDropped",
    "HeaderRoute",
    "HeaderOf",
    "HeaderViaProxy",
    "HeaderDirect",
    "HeaderLockTrading",
    "HeaderUnlockTrading",
    "PaneMenuSettings",
    "PaneMenuCluster",
    "PaneMenuChart",
    "PaneMenuLeverage",
    "PaneMenuSmartLevel",
    "PaneMenuPoolDepthHint",
    "PaneSplitVertically",
    "PaneSplitHorizontally",
    "PaneAppendColumn",
    "PaneMaximize",
    "PaneRestore",
    "PaneClose",
    "PaneShowDrawingsPanel",
    "PaneHideDrawingsPanel",
    "PaneShowVolume",
    "PaneHideVolume",
    "PaneAddSpreadInstrument",
    "PaneExitSpreadMode",
    "DrawingCross",
    "DrawingArrow",
    "DrawingTrendLine",
    "DrawingRay",
    "DrawingHorizontalLine",
    "DrawingHorizontalRay",
    "DrawingVerticalLine",
    "DrawingCrossLine",
    "DrawingUserLevel",
    "DrawingRectangle",
    "DrawingMeasure",
    "DrawingLockAll",
    "DrawingUnlockAll",
    "DrawingClearAll",
    "DrawingPinToolbar",
    "DrawingUnpinToolbar",
    "DrawingColorLabel",
    "DrawingWidth",
    "DrawingStyle",
    "DrawingLock",
    "DrawingUnlock",
    "DrawingRemove",
    "DrawingDragPanel",
    "DrawingLine",
    "DrawingDashedLine",
    "DrawingDottedLine",
    "UnitBarOne",
    "UnitBarFew",
    "UnitBarMany",
    "UnitDay",
    "UnitHour",
    "UnitMinute",
    "ResetSettingsAllExchanges",
    "ResetSettingsTitle",
    "ResetSettingsConfirmReset",
    "ResetSettingsCancel",
    "ResetSettingsHint",
    "ResetSettingsOrderBook",
    "ResetSettingsPrint",
    "ResetSettingsCluster",
    "ResetSettingsChart",
    "ResetSettingsPersonalBook",
    "TableKindTrades",
    "TableKindPositions",
    "TableKindBalances",
    "AnalysisAccount",
    "AnalysisBalance",
    "AnalysisNoConnectedAccounts",
    "AnalysisNoTrades",
    "AnalysisNoSnapshots",
    "AnalysisAll",
    "AnalysisNone",
    "AnalysisEquity",
    "AnalysisStatistics",
    "AnalysisFees",
    "AnalysisReturn",
    "AnalysisWinRate",
    "AnalysisProfitFactor",
    "AnalysisAvgWin",
    "AnalysisAvgLoss",
    "AnalysisLoading",
    "AnalysisTotalPnl",
    "AnalysisConfigure",
    "PaneEmptyNoSpotBook",
    "PaneEmptyNoSpotChart",
    "NotificationsSystem",
    "NotificationsTrading",
    "NotificationsScreener",
    "NotificationsNoNotifications",
    "NotificationsClearAll",
    "ScreenerModeRude",
    "ScreenerModeDensity",
    "ScreenerModePrints",
    "PrintsSide",
    "PrintsVolumeUsd",
    "PrintsTitle",
    "PrintsAll",
    "PrintsFilters",
    "PrintsExportHint",
    "ScreenerLockWidth",
    "ScreenerHideUsdt",
    "ScreenerSearch",
    "ScreenerFiltersTitle",
    "ScreenerCommon",
    "ScreenerIndividual",
    "ScreenerBlacklist",
    "ScreenerExport",
    "ScreenerView",
    "ScreenerScope",
    "ScreenerAllCaps",
    "ScreenerFutures",
    "ScreenerSpot",
    "ScreenerSmartLevel",
    "ScreenerResetFavorites",
    "ScreenerResetFilters",
    "ScreenerResetSmartLevels",
    "ScreenerColumns",
    "ScreenerInitUsd",
    "ScreenerCurrUsd",
    "ScreenerMinTimes",
    "ScreenerTimesAvg",
    "ScreenerEatenPercent",
    "ScreenerDistPercent",
    "ScreenerTouch",
    "ScreenerLifetimeSec",
    "ScreenerSide",
    "ScreenerStatus",
    "ScreenerEvent",
    "ScreenerMin",
    "ScreenerMax",
    "ScreenerBid",
    "ScreenerAsk",
    "ScreenerStatusAlive",
    "ScreenerStatusReduced",
    "ScreenerStatusDead",
    "ScreenerEventNew",
    "ScreenerEventUpdate",
    "ScreenerEventTouched",
    "ScreenerEventReduced",
    "ScreenerEventDead",
    "ScreenerEventReappeared",
    "ScreenerCreateFilter",
    "ScreenerSaveTicker",
    "ScreenerIndividualCoins",
    "ScreenerHideBlacklist",
    "ScreenerAddInstrument",
    "ScreenerAddBlacklist",
    "ScreenerResetBlacklist",
    "ScreenerBlacklisted",
    "ScreenerExportImport",
    "ScreenerExportHint",
    "ScreenerExportFilters",
    "ScreenerImportFilters",
    "ScreenerFiltersExported",
    "ScreenerFiltersImported",
    "ScreenerExportFailed",
    "ScreenerImportFailed",
    "DensityColumnTime",
    "DensityColumnExchange",
    "DensityColumnSide",
    "DensityColumnPrice",
    "DensityColumnInitialUsd",
    "DensityColumnCurrentUsd",
    "DensityColumnAvgUsd",
    "DensityColumnEatenPercent",
    "DensityColumnDistancePercent",
    "DensityColumnLifetime",
    "DensityColumnStatus",
    "DensityColumnTouch",
    "DensityColumnEvent",
    "DensityColumnTradeQty",
    "DensityColumnPrevLife",
    "DensityHeaderExch",
    "DensityHeaderSymbol",
    "DensityHeaderInitUsd",
    "DensityHeaderCurrUsd",
    "DensityHeaderAvgUsd",
    "DensityHeaderDist",
    "RudeExchange",
    "RudeTag",
    "RudeSpreadPercent",
    "RudeVolPerMinUsd",
    "RudePnlPerMinUsd",
    "RudeTagYorsh",
    "RudeTagNonYorsh",
    "RudeTagUnique",
    "RudeTagFlat",
    "RudeTagHasFutures",
    "RudeColumnSource",
    "RudeColumnExchange",
    "RudeColumnTags",
    "RudeColumnSpread",
    "RudeColumnVolPerMin",
    "RudeColumnPnlPerMin",
    "RudeColumnTime",
    "RudeHeaderSrc",
    "RudeHeaderSymbol",
    "RudeHeaderExchange",
    "RudeHeaderTags",
    "RudeHeaderSpread",
    "RudeHeaderVolPerMinUsd",
    "RudeHeaderPnlPerMinUsd",
};

}  // namespace vantrell::gui::text::detail
