#define RM_UNDERWATER 1
float4x4 cScreenToTextureMat : register(c0);
float4 cCloudShadowMat[2] : register(c4);
float3 cWorldSpaceEyePos : register(c6);
float4x4 cViewMat : register(c7);
float4x4 cInvViewMat : register(c11);
float4x4 cViewProjMat : register(c15);
float4x4 cInvViewProjMat : register(c19);
float4x4 cProjMat : register(c23);
float4 cSysParam0 : register(c27);
float4 cSysParam1 : register(c28);
float4 cSysParam2 : register(c29);
float4 cSysParam3 : register(c30);
float3 cWorldSpaceCamXaxis : register(c31);
float3 cWorldSpaceCamYaxis : register(c32);
float4 cTime : register(c33);
float4 cElapsedTime : register(c34);
float3 cFogParams : register(c35);
float3 cFogHeightParams : register(c36);
float4 cFogColor : register(c37);
float4 cFogDirColor4[4] : register(c38);
float cSpecularPower : register(c42);
float4 cAmbientColor : register(c43);
float4 cDirLightDiffuseColor : register(c44);
float4 cDirLightSpecularColor : register(c45);
float4 cAmbientCube[6] : register(c46);
float3 cDirLightWorldSpaceDir : register(c52);
float4x4 cShadowMapMat0 : register(c53);
float4x4 cShadowMapMat1 : register(c57);
float4x4 cShadowMapMat2 : register(c61);
float4x4 cShadowMapMat3 : register(c65);
float3 cShadowLightDir : register(c69);
float4 cShadowLimits : register(c70);
float4 cShadowDepthScale : register(c71);
float2 cFogUWParams : register(c72);
float3 cFogUWHeightParams : register(c73);
float4 cFogUWColor : register(c74);
float2 cIsOverWave : register(c75);
float4 cShadowMapSizeData : register(c76);
float2 cCausticsScale;
float4 cCausticsColor;
float4x4 cWorldMat;
float4x4 cInvWorldMat;
float4 cVtxElemScale[8];
float4 cVtxElemOffset[8];
float4x3 cBoneMatrices[24];
float4x3 cPrevBoneMatrices[24];
float4x3 cSkinMatrices[24];
float cVisibility;
float cLODValue;
float cPointLightCount;
float4x2 cPointLightsData[4];
float4 cMatDiffColor;

float4 cTint;


struct sVertexIn
{
	float3		Position		 : POSITION0;
	float3		Normal		 : NORMAL0;
	float2		Uv		 : TEXCOORD0;
};


struct sSysValues
{
	float4		ScreenSpacePos;
	float4		ObjectSpacePos;
	float4		WorldSpacePos;
	float3		Normal;
	float3		Tangent;
	float3		BiNormal;
	float		CustomValue0;
	float		CustomValue1;
	float		CustomValue2;
	float		CustomValue3;
	float2		CustomVec2_0;
	float2		CustomVec2_1;
	float2		CustomVec2_2;
	float2		CustomVec2_3;
	float4		CustomVec4_0;
	float4		CustomVec4_1;
};


struct sVertexOut
{
	float4		ScreenSpacePos;
	float2		Uv;
	float3		WorldNormal;
	float		Fog;
	float4		Tint;
};


struct sInterpolators
{
	float4 Position	: POSITION0;
	float4 TexCoord0	: TEXCOORD0;
	float1 TexCoord1	: TEXCOORD1;
	float4 Color0	: COLOR0;
	float  Fog	: FOG;
};

 		float4 GetShadowFadeOut(float3 Normal, float3 LightDir) 		{ 			return float4(0,0,0,0); 			float4 CosAngle = dot(Normal,LightDir); 						if (CosAngle.x<0) 			{ 				return float4(0,0,0,0); 			} 			else 			{ 				return float4(1,1,1,1) - CosAngle; 			} 		}
 				 float4 GetAmbient(float3 i_Norm) 				 { 				 float3 norm = i_Norm * i_Norm; 				 float3 isNegative = i_Norm < 0; 				 float4 ambi = 	norm.x * cAmbientCube[isNegative.x] + 								norm.y * cAmbientCube[isNegative.y + 2] + 								norm.z * cAmbientCube[isNegative.z + 4]; 				 return ambi; 				 } 				 float4 GetFog(float3 i_Eye2Vec) 				 { 				 float2 dir = i_Eye2Vec.xz; 				 float2 dir_power = dir * dir; 				 float2 isNegative = dir < 0; 				 float4 fogcol = 	dir_power.x * cFogDirColor4[isNegative.x] + 									dir_power.y * cFogDirColor4[isNegative.y + 2]; 				 return lerp(   fogcol, cFogColor, abs( dot(i_Eye2Vec,float3(0,-1,0)) )    ); 				 }

void ShaderCode(sVertexIn IN, inout sSysValues SYS, inout sVertexOut OUT)
{
		SYS.ScreenSpacePos = mul(float4(IN.Position, 1), cViewProjMat);
		OUT.Uv = IN.Uv;
}

void EffectCode(inout sSysValues SYS, inout sVertexOut OUT)
{
		OUT.Fog = 1; OUT.Tint = 1;
}

sInterpolators PackInterpolators(sVertexOut OUT)
{
		sInterpolators INT;

		INT.Position = OUT.ScreenSpacePos;
		INT.TexCoord0.x = OUT.Uv.x;
		INT.TexCoord0.y = OUT.Uv.y;
		INT.TexCoord0.z = OUT.WorldNormal.x;
		INT.TexCoord0.w = OUT.WorldNormal.y;
		INT.TexCoord1.x = OUT.WorldNormal.z;
		INT.Color0.x = OUT.Tint.x;
		INT.Color0.y = OUT.Tint.y;
		INT.Color0.z = OUT.Tint.z;
		INT.Color0.w = OUT.Tint.w;
		INT.Fog = OUT.Fog;
		return INT;
}

sInterpolators main(sVertexIn IN)
{
		sSysValues		SYS;
		sVertexOut		OUT;

		SYS.ScreenSpacePos=0;
		SYS.ObjectSpacePos=0;
		SYS.WorldSpacePos=0;
		SYS.Normal=0;
		SYS.Tangent=0;
		SYS.BiNormal=0;
		SYS.CustomValue0=0;
		SYS.CustomValue1=0;
		SYS.CustomValue2=0;
		SYS.CustomValue3=0;
		SYS.CustomVec2_0=0;
		SYS.CustomVec2_1=0;
		SYS.CustomVec2_2=0;
		SYS.CustomVec2_3=0;
		SYS.CustomVec4_0=0;
		SYS.CustomVec4_1=0;
		OUT.ScreenSpacePos=0;
		OUT.Uv=0;
		OUT.WorldNormal=0;
		OUT.Fog=0;
		OUT.Tint=0;
	IN.Position=IN.Position * cVtxElemScale[0].xyz + cVtxElemOffset[0].xyz;
	IN.Normal=IN.Normal * cVtxElemScale[1].xyz + cVtxElemOffset[1].xyz;
	IN.Uv=IN.Uv * cVtxElemScale[2].xy + cVtxElemOffset[2].xy;

		ShaderCode(IN,SYS,OUT);
		EffectCode(SYS,OUT);
		
		OUT.ScreenSpacePos = SYS.ScreenSpacePos;

		return PackInterpolators(OUT);
}
